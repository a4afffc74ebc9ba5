#include "output/ProgramSetup.h"

#include <string>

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

}  // namespace

InterruptSource InterruptSourceOf(bool pic16, int timer) {
  switch (timer) {
    case 0:
      return pic16 ? InterruptSource{"INTCON", "T0IF", "INTCON", "T0IE", false}
                   : InterruptSource{"INTCON", "TMR0IF", "INTCON", "TMR0IE", false};
    case 1:
      return {"PIR1", "TMR1IF", "PIE1", "TMR1IE", true};
    case 2:
      return {"PIR1", "TMR2IF", "PIE1", "TMR2IE", true};
    default:
      return {"PIR2", "TMR3IF", "PIE2", "TMR3IE", true};
  }
}

InterruptSource InterruptSourceOf(const core::CalculatorInputs& in) {
  if (in.device != nullptr) {
    if (const devices::DeviceTimer* t = in.device->timer(in.CurrentTimer)) {
      return {t->flag.reg, t->flag.bit, t->enable.reg, t->enable.bit, t->peripheral};
    }
  }
  return InterruptSourceOf(in.series != core::Series::Pic18, in.CurrentTimer);
}

namespace {

// The listing's writes with the device's own names: the same bits in the same order, a two-bit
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
      if (!t.oscillatorEnable.empty()) {
        w.push_back({c, t.oscillatorEnable, 1});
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
      const int postPosition = static_cast<int>(in.PostscalerRatio) - 1;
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
  if (in.device != nullptr) {
    const devices::DeviceTimer* t = in.device->timer(in.CurrentTimer);
    return t != nullptr ? DeviceTimerSetup(in, *t) : std::vector<RegisterWrite>{};
  }
  const bool pic16 = in.series != core::Series::Pic18;
  const int timer = in.CurrentTimer;
  const int position = timers::FindPrescalerPosition(timer, in.PrescalerRatio);
  const std::string pre = timers::PrescalerBitsText(timer, position);
  const unsigned psa = position <= 0 ? 1 : 0;
  const unsigned preload = in.Preload < 0 ? 0 : static_cast<unsigned>(in.Preload);
  const unsigned high = (preload >> 8) & 0xFF;
  const unsigned low = preload & 0xFF;
  const unsigned clockSource = in.FoscDiv4 ? 0 : 1;

  switch (timer) {
    case 0:
      if (pic16) {
        return {{"OPTION_REG", "T0CS", 0},
                {"OPTION_REG", "T0SE", 0},
                {"OPTION_REG", "PSA", psa},
                {"OPTION_REG", "PS2", Bit(pre, 0)},
                {"OPTION_REG", "PS1", Bit(pre, 1)},
                {"OPTION_REG", "PS0", Bit(pre, 2)},
                {"TMR0", {}, low}};
      }
      return {{"T0CON", "TMR0ON", 1},
              {"T0CON", "T08BIT", in.CounterMode == 0 ? 1u : 0u},
              {"T0CON", "T0CS", 0},
              {"T0CON", "T0SE", 0},
              {"T0CON", "PSA", psa},
              {"T0CON", "T0PS2", Bit(pre, 0)},
              {"T0CON", "T0PS1", Bit(pre, 1)},
              {"T0CON", "T0PS0", Bit(pre, 2)},
              {"TMR0H", {}, high},
              {"TMR0L", {}, low}};
    case 1:
      return {{"T1CON", "T1CKPS1", Bit(pre, 0)},
              {"T1CON", "T1CKPS0", Bit(pre, 1)},
              {"T1CON", "T1OSCEN", 1},
              {"T1CON", "T1SYNC", 1},
              {"T1CON", "TMR1CS", clockSource},
              {"T1CON", "TMR1ON", 1},
              {"TMR1H", {}, high},
              {"TMR1L", {}, low}};
    case 2: {
      // The list position of the ratio 1:N; a ratio the list lacks selects none (N - 1 = 0).
      const double ratio = in.PostscalerRatio;
      const int postPosition = ratio >= 1 && ratio <= 16 && ratio == static_cast<int>(ratio)
                                   ? static_cast<int>(ratio) - 1
                                   : 0;
      const std::string post = timers::PostscalerBitsText(postPosition);
      const unsigned on = preload == 0 ? 0 : 1;
      const unsigned t2con = BitsValue(post) << 3 | on << 2 | BitsValue(pre);
      return {{"T2CON", {}, t2con}, {"PR2", {}, low}};
    }
    case 3:
      if (pic16) {
        return {};
      }
      return {{"T3CON", "T3CKPS1", Bit(pre, 0)},
              {"T3CON", "T3CKPS0", Bit(pre, 1)},
              {"T3CON", "T3SYNC", 1},
              {"T3CON", "TMR3CS", clockSource},
              {"T3CON", "TMR3ON", 1},
              {"TMR3H", {}, high},
              {"TMR3L", {}, low}};
    default:
      return {};
  }
}

}  // namespace tw::output
