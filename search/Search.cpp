#include "search/Search.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "core/NumberFormat.h"

namespace tw::search {

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr int kPostscalerEntries = 16;

using core::NumberText;
using core::RoundHalfEven;

// The searches do not check that the count fits the register at the scalers in force (forced
// scalers, and the frequency search always), so the value is brought into the slider's range
// here rather than handed on. NaN cannot come from a numeric box; it would land on 0.
long ClampRegister(double value, int sliderMax, bool& clamped) {
  if (value >= 0.0 && value <= static_cast<double>(sliderMax)) {
    clamped = false;
    return static_cast<long>(value);
  }
  clamped = true;
  return value > static_cast<double>(sliderMax) ? static_cast<long>(sliderMax) : 0L;
}

// Timer2's prescaler goes 1:1, 1:4, 1:16 (1:64); the others double from entry to entry.
double PrescalerRatio(bool timer2, int index) {
  return std::ldexp(1.0, timer2 ? 2 * index : index);
}

// Timer2 tries the postscalers 1:1 ... 1:16 at one prescaler; the first that makes the full
// range strictly longer than wanted is taken (list index).
std::optional<int> FirstFittingPostscaler(double fullRange, double wanted) {
  for (int ratio = 1; ratio <= kPostscalerEntries; ++ratio) {
    if (fullRange * ratio > wanted) {
      return ratio - 1;
    }
  }
  return std::nullopt;
}

struct UnitFactor {
  std::string_view caption;
  double factor;
};

// Captions of the search unit buttons (UTF-8, "µs" with the micro sign U+00B5) and what turns a
// box value into ns or Hz.
constexpr UnitFactor kPeriodUnits[] = {
    {"ns", 1.0}, {"\xC2\xB5s", 1000.0}, {"ms", 1000000.0}, {"s", 1000000000.0}};
constexpr UnitFactor kFrequencyUnits[] = {{"Hz", 1.0}, {"kHz", 1000.0}, {"MHz", 1000000.0}};

template <std::size_t N>
double FactorOf(const UnitFactor (&units)[N], std::string_view caption) {
  for (const UnitFactor& unit : units) {
    if (unit.caption == caption) {
      return unit.factor;
    }
  }
  return 0.0;
}

SearchMessage Critical(std::string text) {
  return {std::move(text), MessageIcon::Critical};
}

SearchMessage PeriodTooHigh() {
  std::string text = "Number input is higher than max. interrupt.";
  text += kLineBreak;
  text += "Use 16-Bit or counter in loop!";
  return Critical(std::move(text));
}

SearchMessage PeriodTooLow(double minPeriodNs) {
  std::string text = "Number input is lower than min. interrupt.";
  text += kLineBreak;
  text += "Use min. ";
  text += NumberText(minPeriodNs);
  text += " ns or higher";
  return Critical(std::move(text));
}

SearchMessage FrequencyTooHigh() {
  std::string text = "Number input is higher than max. frequency.";
  text += kLineBreak;
  text += "Use 16-Bit, counter in loop or change scaler!";
  return Critical(std::move(text));
}

SearchMessage FrequencyTooLow(double minFrequencyHz) {
  std::string text = "Number input is lower than min. frequency.";
  text += kLineBreak;
  text += "Use min. ";
  text += NumberText(minFrequencyHz);
  text += " Hz or higher";
  return Critical(std::move(text));
}

}  // namespace

PeriodSearchResult SearchByPeriod(const PeriodSearchInputs& in) {
  PeriodSearchResult result;
  const double wanted = in.wantedNs;
  const SearchLimits& limits = in.limits;

  if (wanted > limits.maxPeriodNs) {
    result.failure = PeriodTooHigh();
    result.resetBox = true;
    return result;
  }
  if (wanted < limits.minPeriodNs) {
    result.failure = PeriodTooLow(limits.minPeriodNs);
    result.resetBox = true;
    return result;
  }

  const int entries = in.prescalerListSize;
  const bool timer2 = IsMatchTimer(entries, in.matchTimer);
  int prescaler = in.selectedPrescaler;
  int postscaler = in.selectedPostscaler;

  if (!in.useScaler) {
    // Walk up the prescalers until the full range at that ratio (for Timer2 with some
    // postscaler) is strictly longer than wanted: a period equal to a full range goes to the
    // next ratio with half the count.
    prescaler = 0;
    double fullRange = limits.fullRangePeriodNs;
    for (;;) {
      if (prescaler >= entries) {
        // Only a period exactly at the maximum gets here.
        result.failure = Critical("Wrong input data !");
        return result;
      }
      if (fullRange > wanted) {
        break;
      }
      if (!timer2) {
        fullRange *= 2.0;
        ++prescaler;
        continue;
      }
      if (const auto fitting = FirstFittingPostscaler(fullRange, wanted)) {
        postscaler = *fitting;
        result.postscalerIndex = postscaler;
        break;
      }
      fullRange *= 4.0;
      ++prescaler;
    }
  }

  const double countPeriod = limits.minPeriodNs * PrescalerRatio(timer2, prescaler);
  // Timer2 matches after PR2 counts; the other timers count up from the preload to overflow.
  const double value = timer2 ? RoundHalfEven(wanted / (countPeriod * (postscaler + 1)))
                              : in.registerRange - RoundHalfEven(wanted / countPeriod);
  result.prescalerIndex = prescaler;
  result.registerValue = ClampRegister(value, in.sliderMax, result.clamped);
  return result;
}

FrequencySearchResult SearchByFrequency(const FrequencySearchInputs& in) {
  FrequencySearchResult result;
  const double wanted = in.wantedHz;

  if (wanted > in.limits.maxFrequencyHz) {
    result.failure = FrequencyTooHigh();
    result.resetBox = true;
    return result;
  }
  if (wanted < in.limits.minFrequencyHz) {
    result.failure = FrequencyTooLow(in.limits.minFrequencyHz);
    result.resetBox = true;
    return result;
  }

  // The highest frequency is one count per interrupt at the scalers in force.
  const double counts = in.limits.maxFrequencyHz / wanted;
  const double value = IsMatchTimer(in.prescalerListSize, in.matchTimer)
                           ? RoundHalfEven(counts)
                           : RoundHalfEven(in.registerRange - counts);
  result.registerValue = ClampRegister(value, in.sliderMax, result.clamped);
  return result;
}

double PeriodUnitFactor(std::string_view caption) {
  return FactorOf(kPeriodUnits, caption);
}

double FrequencyUnitFactor(std::string_view caption) {
  return FactorOf(kFrequencyUnits, caption);
}

SearchMessage NoExactMatchMessage() {
  return {"No exact match found! Setting nearest value.   ", MessageIcon::Information};
}

}  // namespace tw::search
