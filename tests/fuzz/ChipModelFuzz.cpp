// The chip model and the programs over the whole input space, sensible or not, on every device
// and with oscillator texts as the window reads them: every figure is whole or finite or absent,
// never negative; the period is whole instruction cycles; Timer2's period is its formula
// exactly; what the program writes fits its register; a chip that differs from the window says
// why; both programs are written, with LF line ends only.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "chip/ChipModel.h"
#include "chip/ProgramPlan.h"
#include "core/NumberFormat.h"
#include "core/Oscillator.h"
#include "devices/Devices.h"
#include "output/Program.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using tw::fuzz::Require;

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  template <typename T>
  T Take() {
    T value{};
    if (at_ + sizeof value <= size_) {
      std::memcpy(&value, data_ + at_, sizeof value);
      at_ += sizeof value;
    }
    return value;
  }

  // An oscillator box's text, read as the window reads it (the box keeps 8 characters): digits
  // with a point and an exponent of either sign, or any bytes. None when the box would not hold
  // a number.
  std::optional<double> OscillatorText() {
    static constexpr char kAlphabet[] = "0123456789.eE+-";
    const std::size_t length = 1 + Take<std::uint8_t>() % 8;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
      const auto c = Take<std::uint8_t>();
      text.push_back(c < 240 ? kAlphabet[c % (sizeof kAlphabet - 1)] : static_cast<char>(c));
    }
    const std::optional<double> number = tw::core::ParseNumber(text);
    if (!number || *number == 0) {
      return std::nullopt;
    }
    return tw::core::ClassifyOscillator(*number).hz;
  }

  // A ratio: mostly one a list offers, sometimes any double.
  double Ratio() {
    const auto pick = Take<std::uint8_t>();
    if (pick < 200) {
      return static_cast<double>(1u << (pick % 9)) + (pick >= 180 ? pick % 16 : 0);
    }
    return Take<double>();
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader read(data, size);
  tw::core::CalculatorInputs in;
  const auto series = read.Take<std::uint8_t>();
  in.series = series % 3 == 0   ? tw::core::Series::Pic16
              : series % 3 == 1 ? tw::core::Series::Pic18
                                : tw::core::Series::None;
  in.CurrentTimer = read.Take<std::int8_t>() % 8;
  in.CounterMode = read.Take<std::uint8_t>() % 2;
  // Any device of the list, or none (the series' reference device).
  const auto device = read.Take<std::uint8_t>();
  const std::span<const tw::devices::Device> devices = tw::devices::AllDevices();
  in.device = device < 2 * devices.size() && device % 2 == 1 ? &devices[device / 2] : nullptr;
  const auto oscillator = read.Take<std::uint8_t>();
  if (oscillator < 96) {
    in.OscillatorHz = 32768.0 * (oscillator + 1);
  } else if (oscillator < 192) {
    in.OscillatorHz = read.OscillatorText().value_or(4e6);
  } else {
    in.OscillatorHz = read.Take<double>();
  }
  const auto flags = read.Take<std::uint8_t>();
  in.FoscDiv4 = (flags & 1) != 0;
  in.Tmr0Adjust = (flags & 2) != 0;
  in.Pr2Adjust = (flags & 4) != 0;
  in.PrescalerRatio = read.Ratio();
  in.PostscalerRatio = read.Ratio();
  in.Preload = (flags & 8) != 0 ? read.Take<std::int32_t>() : read.Take<std::uint16_t>();
  if ((flags & 16) != 0) {
    in.IsrTimeout = read.Take<double>();
    in.IsrOverhead = read.Take<double>();
  } else {
    in.IsrTimeout = read.Take<std::uint8_t>() % 16;
    in.IsrOverhead = read.Take<std::uint16_t>() % 32768;
  }
  const std::string input(reinterpret_cast<const char*>(data), size);

  const tw::chip::ChipResult r = tw::chip::ModelChip(in);
  const tw::chip::ProgramPlan plan = tw::chip::PlanProgram(in);
  if (r.cycles) {
    Require(*r.cycles > 0, "a positive whole number of cycles", input);
    Require(r.interrupts && r.clock == tw::chip::Clock::Fosc4, "cycles only where it counts",
            input);
  }
  if (r.periodNs) {
    Require(std::isfinite(*r.periodNs) && *r.periodNs > 0, "a finite positive period", input);
  }
  if (r.cycles && r.periodNs) {
    // The period is the whole cycles at Tcy = 4 / Fosc, nothing else.
    Require(*r.periodNs == static_cast<double>(*r.cycles) * 4e9 / in.OscillatorHz,
            "the period is whole cycles of Fosc/4", input);
  }
  if (plan.available && plan.runs) {
    // What the program writes fits the register it goes to: the counter's own 8 or 16 bits.
    Require(plan.preload >= 0 && plan.preload < plan.range, "the preload fits the register", input);
    if (r.cycles && plan.reload != tw::chip::Reload::None) {
      Require(plan.reloadValue >= 0 && plan.reloadValue < plan.range,
              "the reload value fits the register", input);
      Require(*r.cycles <= plan.restartCycles + plan.range * plan.prescaler &&
                  *r.cycles >= plan.routineCycles,
              "a period between the routine and the whole count", input);
    }
  }
  if (in.device != nullptr) {
    Require(r.device == in.device->name, "the chip is the chosen device", input);
  }
  if (r.errorPercent) {
    Require(std::isfinite(*r.errorPercent), "a finite difference", input);
  }
  if (in.CurrentTimer == 2 && r.cycles) {
    Require(*r.cycles == (plan.preload + 1) * plan.prescaler * plan.postscaler,
            "Timer2: (PR2 + 1) x prescaler x postscaler", input);
  }
  if (r.periodNs && std::isfinite(r.shownPeriodNs) &&
      std::fabs(*r.periodNs - r.shownPeriodNs) > 1e-9 * std::fabs(r.shownPeriodNs)) {
    Require(!r.causes.empty(), "a difference from the window has a cause", input);
  }
  if (!r.interrupts || !r.cycles) {
    Require(!r.causes.empty() || r.clock == tw::chip::Clock::External, "no period without a reason",
            input);
  }
  for (const auto language :
       {tw::output::ProgramLanguage::Assembler, tw::output::ProgramLanguage::Xc8}) {
    const std::string program = tw::output::BuildProgram(in, language);
    Require(!program.empty() && program.back() == '\n' && program.find('\r') == std::string::npos,
            "a program with LF line ends", input);
  }
  return 0;
}
