#include "chip/ProgramPlan.h"

#include <algorithm>
#include <cmath>

#include "chip/RoutineCycles.h"
#include "devices/Devices.h"
#include "timers/TimerCatalogue.h"

namespace tw::chip {

namespace {

// The ratio as a whole number when it is one the timer's prescaler list offers, otherwise 0.
int ValidPrescaler(int timer, double ratio) {
  return timers::FindPrescalerPosition(timer, ratio) >= 0 ? static_cast<int>(ratio) : 0;
}

int ValidPostscaler(double ratio) {
  if (!(ratio >= 1 && ratio <= 16) || ratio != std::floor(ratio)) {
    return 0;
  }
  return static_cast<int>(ratio);
}

// The most the ISR boxes hold: overhead 32767 and timeout 15.
constexpr long long kMaxUserCycles = 32767 + 15;

// The whole cycles the routine spends for the ISR boxes: the program cannot spend a fraction of
// a cycle or a negative number of them, nor more than the boxes can hold.
long long UserCycles(const core::CalculatorInputs& in) {
  const double cycles = in.IsrTimeout + in.IsrOverhead;
  if (!(cycles > 0)) {
    return 0;
  }
  return cycles >= static_cast<double>(kMaxUserCycles) ? kMaxUserCycles
                                                       : static_cast<long long>(std::floor(cycles));
}

}  // namespace

const devices::Device& ProgramDevice(const core::CalculatorInputs& in) {
  return devices::ChosenOrAny(in.device, in.series == core::Series::Pic18 ? devices::Series::Pic18
                                                                          : devices::Series::Pic16);
}

int TimerForm(const core::CalculatorInputs& in) {
  const devices::DeviceTimer* own = ProgramDevice(in).timer(in.CurrentTimer);
  // The chip's rules are Timer1's for every 16-bit timer.
  return own != nullptr ? devices::SeriesTimerOf(*own, 1) : in.CurrentTimer;
}

ProgramPlan PlanProgram(const core::CalculatorInputs& in) {
  ProgramPlan plan;
  plan.pic16 = in.series != core::Series::Pic18;
  plan.enhanced = ProgramDevice(in).core == devices::Core::EnhancedMidrange;
  plan.timer = in.CurrentTimer;
  plan.form = TimerForm(in);
  plan.userCycles = UserCycles(in);
  const bool timer2 = plan.form == 2;
  const devices::Device& device = ProgramDevice(in);
  const devices::DeviceTimer* own = device.timer(plan.timer);
  plan.available = own != nullptr && !(plan.pic16 && plan.form == 3) &&
                   !(plan.pic16 && plan.form == 0 && in.CounterMode != 0);
  plan.wide = plan.form == 1 || plan.form == 3 || (plan.form == 0 && in.CounterMode != 0);
  plan.range = plan.wide ? 65536 : 256;
  plan.prescaler = ValidPrescaler(plan.form, in.PrescalerRatio);
  // The enhanced mid-range Timer2 adds 1:64.
  if (own != nullptr && plan.prescaler == 0 && own->prescalers.back() == "1:64" &&
      in.PrescalerRatio == 64) {
    plan.prescaler = 64;
  }
  plan.postscaler = timer2 ? ValidPostscaler(in.PostscalerRatio) : 1;
  if (plan.prescaler == 0 || plan.postscaler == 0 || in.Preload < 0 || in.Preload >= plan.range) {
    plan.available = false;
  }
  if (!plan.available) {
    plan.runs = false;
    plan.prescaler = plan.prescaler == 0 ? 1 : plan.prescaler;
    plan.postscaler = plan.postscaler == 0 ? 1 : plan.postscaler;
    return plan;
  }
  plan.preload = in.Preload;
  const bool counter16 = plan.form == 1 || plan.form == 3;
  plan.systemClock = counter16 && !in.FoscDiv4 && own->twoBitClock();
  plan.externalClock = counter16 && !in.FoscDiv4 && !plan.systemClock;
  plan.runs = !(timer2 && plan.preload == 0);

  const RoutineCycles& routine = RoutineCyclesOf(plan.pic16, plan.enhanced, plan.form, plan.wide);
  const long long n = plan.prescaler;
  if (timer2) {
    plan.reload = Reload::None;
    plan.countCycles = (plan.preload + 1) * n * plan.postscaler;
  } else {
    plan.countCycles = (plan.range - plan.preload) * n;
    // Without a prescaler the running counter can take the reload value as an addition, which
    // keeps every count it made since the overflow; only the counts the write itself loses (the
    // TMR0 inhibit, a stopped Timer1) are added back. A prescaler is cleared by any write, so
    // there the routine writes at a fixed point and the value allows for the cycles up to it.
    if (n == 1 && !plan.externalClock && !plan.systemClock) {
      plan.reload = Reload::Add;
      plan.reloadValue = plan.preload + routine.addLostCounts;
    } else {
      plan.reload = Reload::Write;
    }
  }
  plan.entryCycles = routine.entry;
  if (plan.reload != Reload::None && !plan.pic16 && !device.inAccessBank(own->counterLow)) {
    plan.bankCycles = 1;
  }
  const ReloadCycles& reload = plan.reload == Reload::Add ? routine.add : routine.write;
  plan.routineCycles = routine.save + plan.bankCycles +
                       (plan.reload == Reload::None ? 0 : reload.length) + routine.clearFlag +
                       routine.toggle + plan.userCycles + routine.restore;
  plan.restartCycles =
      routine.entry + routine.save + plan.bankCycles + reload.writeOffset + routine.writeRestart;

  if (plan.reload == Reload::Write) {
    if (plan.externalClock || plan.systemClock) {
      plan.reloadValue = plan.preload;
    } else {
      // The closest whole number of counts to the cycles the reload comes late.
      // The closest whole number of counts to the cycles the reload comes late, or the
      // shortest count the register holds when the preload leaves no room for them.
      const long long late = (plan.restartCycles + n / 2) / n;
      plan.reloadValue = std::min(plan.preload + late, plan.range - 1);
    }
  }
  if (plan.externalClock || plan.systemClock) {
    plan.clockPeriodCycles =
        static_cast<double>(plan.restartCycles) + static_cast<double>(plan.countCycles) / 4.0;
    plan.routineOutlasts = static_cast<double>(plan.routineCycles) > plan.clockPeriodCycles;
    return plan;
  }
  if (!plan.runs) {
    return plan;
  }

  if (plan.reload == Reload::Add && plan.reloadValue >= plan.range) {
    // No addition stops the count short of its overflow: the routine comes too late for it.
    plan.reloadValue = plan.range - 1;
    return plan;
  }
  const long long period = plan.reload == Reload::Write
                               ? plan.restartCycles + (plan.range - plan.reloadValue) * n
                               : plan.countCycles;
  // A routine that runs for the whole period still keeps it: the next interrupt is taken as it
  // returns, as late after its overflow as every other. Any longer and the interrupts queue up.
  if (plan.routineCycles > period) {
    return plan;
  }
  plan.cycles = period;
  return plan;
}

}  // namespace tw::chip
