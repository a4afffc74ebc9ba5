#include "core/Units.h"

#include <array>

namespace tw::core {

namespace {

struct Unit {
  std::string_view name;
  double divisor;
};

constexpr std::array<Unit, 4> kTimeUnits = {{
    {"ns", 1},
    {kMicroSeconds, 1000},
    {"ms", 1000000},
    {"s", 1000000000},
}};

constexpr std::array<Unit, 3> kFrequencyUnits = {{
    {"Hz", 1},
    {"kHz", 1000},
    {"MHz", 1000000},
}};

template <std::size_t N>
std::string_view Next(const std::array<Unit, N>& cycle, std::string_view unit, double& divisor) {
  for (std::size_t i = 0; i < N; ++i) {
    if (cycle[i].name == unit) {
      const Unit& next = cycle[(i + 1) % N];
      divisor = next.divisor;
      return next.name;
    }
  }
  return {};
}

template <std::size_t N>
double Divisor(const std::array<Unit, N>& cycle, std::string_view unit) {
  for (const Unit& u : cycle) {
    if (u.name == unit) {
      return u.divisor;
    }
  }
  return 0;
}

}  // namespace

std::string_view NextTimeUnit(std::string_view unit, double& divisor) {
  return Next(kTimeUnits, unit, divisor);
}

std::string_view NextFrequencyUnit(std::string_view unit, double& divisor) {
  return Next(kFrequencyUnits, unit, divisor);
}

double FrequencyUnitDivisor(std::string_view unit) { return Divisor(kFrequencyUnits, unit); }

double TimeUnitDivisor(std::string_view unit) { return Divisor(kTimeUnits, unit); }

}  // namespace tw::core
