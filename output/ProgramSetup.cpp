#include "output/ProgramSetup.h"

#include <string>

#include "chip/ProgramPlan.h"
#include "devices/Devices.h"
#include "timers/ScalerBits.h"
#include "timers/TimerCatalogue.h"

namespace tw::output {

namespace {

unsigned Bit(const std::string& bits, std::size_t position) {
  return position < bits.size() && bits[position] == '1' ? 1 : 0;
}

unsigned BitsValue(const std::string& bits) {
  unsigned value = 0;
  for (char c : bits) {
    value = value * 2 + (c == '1' ? 1 : 0);
  }
  return value;
}

InterruptSource SourceOf(const devices::DeviceTimer* t) {
  if (t == nullptr) {
    return {};
  }
  return {t->flag.reg, t->flag.bit, t->enable.reg, t->enable.bit, t->peripheral};
}

}  // namespace

InterruptSource InterruptSourceOf(bool pic16, int timer) {
  return SourceOf(
      devices::AnyDevice(pic16 ? devices::Series::Pic16 : devices::Series::Pic18).timer(timer));
}

InterruptSource InterruptSourceOf(const core::CalculatorInputs& in) {
  return SourceOf(chip::ProgramDevice(in).timer(in.CurrentTimer));
}

namespace {

// The listing's writes with the device's names: the same bits in the same order, a two-bit
// clock select as its two bits (01, the system clock, where the window counts at Fosc).
std::vector<RegisterWrite> DeviceTimerSetup(const core::CalculatorInputs& in,
                                            const devices::DeviceTimer& t) {
  int position = -1;
  for (std::size_t i = 0; i < t.prescalers.size(); ++i) {
    if (std::stod(std::string(t.prescalers[i].substr(2))) == in.PrescalerRatio) {
      position = static_cast<int>(i);
    }
  }
  const std::string pre = timers::PrescalerBitsText(t.kind == devices::TimerKind::Timer0 ? 0 : 1,
                                                    position < 0 ? 0 : position);
  const unsigned psa = position <= 0 ? 1 : 0;
  const unsigned preload = in.Preload < 0 ? 0 : static_cast<unsigned>(in.Preload);
  const unsigned high = (preload >> 8) & 0xFF;
  const unsigned low = preload & 0xFF;
  const unsigned clockSource = in.FoscDiv4 ? 0 : 1;
  const std::string_view c = t.control;
  // The series' timer whose listing this timer's box shows.
  const int form =
      devices::SeriesTimerOf(t, chip::ProgramDevice(in).series == devices::Series::Pic18 ? 3 : 1);
  std::vector<RegisterWrite> w;
  switch (t.kind) {
    case devices::TimerKind::Timer0:
      if (!t.on.empty()) {
        w.push_back({c, t.on, 1});
        w.push_back({c, t.width8, in.CounterMode == 0 ? 1u : 0u});
      }
      w.push_back({c, t.clockSelect[0], 0});
      w.push_back({c, t.edgeSelect, 0});
      w.push_back({c, t.prescalerAssign, psa});
      for (std::size_t i = 0; i < 3; ++i) {
        w.push_back({c, t.prescalerBits[i], Bit(pre, i)});
      }
      if (!t.counterHigh.empty()) {
        w.push_back({t.counterHigh, {}, high});
      }
      w.push_back({t.counterLow, {}, low});
      return w;
    case devices::TimerKind::Counter16:
      w.push_back({c, t.prescalerBits[0], Bit(pre, 0)});
      w.push_back({c, t.prescalerBits[1], Bit(pre, 1)});
      // Only the Timer1 listing writes the oscillator enable (Timer3 and Timer5 take the Timer3
      // listing, which has none): on only while the timer counts that oscillator.
      if (!t.oscillatorEnable.empty() && form == 1) {
        w.push_back({c, t.oscillatorEnable, in.FoscDiv4 || t.twoBitClock() ? 0u : 1u});
      }
      w.push_back({c, t.sync, 1});
      if (t.twoBitClock()) {
        w.push_back({c, t.clockSelect[0], 0});
        w.push_back({c, t.clockSelect[1], clockSource});
      } else {
        w.push_back({c, t.clockSelect[0], clockSource});
      }
      w.push_back({c, t.on, 1});
      w.push_back({t.counterHigh, {}, high});
      w.push_back({t.counterLow, {}, low});
      return w;
    case devices::TimerKind::Match8: {
      // The list position of the ratio 1:N; a ratio the list lacks selects none (N - 1 = 0).
      const double ratio = in.PostscalerRatio;
      const int postPosition = ratio >= 1 && ratio <= 16 && ratio == static_cast<int>(ratio)
                                   ? static_cast<int>(ratio) - 1
                                   : 0;
      const std::string post = timers::PostscalerBitsText(postPosition);
      const unsigned on = preload == 0 ? 0 : 1;
      const unsigned control = BitsValue(post) << 3 | on << 2 | BitsValue(pre);
      return {{c, {}, control}, {t.period, {}, low}};
    }
  }
  return w;
}

}  // namespace

std::vector<RegisterWrite> TimerSetup(const core::CalculatorInputs& in) {
  const devices::DeviceTimer* t = chip::ProgramDevice(in).timer(in.CurrentTimer);
  return t != nullptr ? DeviceTimerSetup(in, *t) : std::vector<RegisterWrite>{};
}

}  // namespace tw::output
