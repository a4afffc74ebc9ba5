#include "chip/ChipModel.h"

#include <cmath>

#include "chip/ProgramPlan.h"
#include "chip/RoutineCycles.h"
#include "devices/Devices.h"
#include "timers/TimerCatalogue.h"

namespace tw::chip {

namespace {

std::string Whole(long long value) {
  return std::to_string(value);
}

// The window's period in ns, from its own formulas: the match timers count to their period
// register, the others to the overflow.
double ShownPeriodNs(const core::CalculatorInputs& in, const ProgramPlan& plan) {
  core::CalculationResult result;
  core::ComputeClocks(in, result);
  if (plan.form == 2) {
    core::ComputeMatchCounts(in, 1, 1, result);
  } else {
    core::ComputeOverflowCounts(in, 1, 1, result);
  }
  return result.InterruptPeriod;
}

void Add(ChipResult& r, std::string code, std::string text,
         std::optional<Remedy> remedy = std::nullopt, std::string advice = {}) {
  r.causes.push_back({std::move(code), std::move(text), std::move(remedy), std::move(advice)});
}

constexpr const char* kTickFoscAdvice = ": tick Fosc/4: to compute with it";

Remedy TickFosc() {
  return {RemedyControl::FoscDiv4, 1, "Tick Fosc/4"};
}

// A period a double holds: an oscillator of 1e-320 Hz makes it infinite, an infinite one makes it
// 0; neither is a period of the chip.
std::optional<double> PeriodOf(double ns) {
  if (std::isfinite(ns) && ns > 0) {
    return ns;
  }
  return std::nullopt;
}

std::string TimerName(int timer) {
  return "Timer" + std::to_string(timer);
}

// Reasons why the program cannot run the inputs as they stand.
void AddAvailability(const core::CalculatorInputs& in, const ProgramPlan& plan, ChipResult& r) {
  const std::string device = r.device;
  if (!ProgramDevice(in).hasTimer(in.CurrentTimer)) {
    Add(r, "timer-not-on-device", "the " + device + " has no " + TimerName(in.CurrentTimer));
    return;
  }
  if (plan.pic16 && plan.form == 0 && in.CounterMode != 0) {
    Add(r, "mode-not-on-device", "Timer0 of the " + device + " counts 8 bits only");
    return;
  }
  if (plan.prescaler == 0 || plan.prescaler != in.PrescalerRatio) {
    Add(r, "prescaler-not-available", TimerName(in.CurrentTimer) + " has no such prescaler");
    return;
  }
  if (plan.form == 2 && plan.postscaler != in.PostscalerRatio) {
    Add(r, "postscaler-not-available", TimerName(in.CurrentTimer) + " has no such postscaler");
    return;
  }
  Add(r, "preload-out-of-range",
      "the preload does not fit the " + Whole(plan.range == 256 ? 8 : 16) + "-bit register");
}

std::string Megahertz(double hz) {
  return Whole(std::llround(hz / 1e6)) + " MHz";
}

// A clock the part does not run at, or that no crystal of its oscillator makes.
void AddClock(const core::CalculatorInputs& in, ChipResult& r) {
  if (!std::isfinite(in.OscillatorHz) || !(in.OscillatorHz > 0)) {
    return;
  }
  const devices::Device& device = ProgramDevice(in);
  const devices::ClockLimits& limits = device.clock;
  switch (devices::PlanClock(device, in.OscillatorHz).kind) {
    case devices::ClockPlan::Kind::AboveMaximum:
      Add(r, "clock-above-maximum",
          "the " + r.device + " runs at " + Megahertz(limits.maxHz) +
              " at most: it does not run at this clock");
      break;
    case devices::ClockPlan::Kind::NotMade:
      Add(r, "clock-not-made",
          "no crystal makes this clock on the " + r.device + ": HS runs one of up to " +
              Megahertz(limits.crystalMaxHz) + ", and its PLL " +
              (limits.pll == devices::Pll::Usb96
                   ? std::string("gives 96 MHz / 2, 3, 4 or 6")
                   : "takes one of 4 to " + Megahertz(limits.pllMaxInputHz) + " times 4"));
      break;
    case devices::ClockPlan::Kind::Crystal:
    case devices::ClockPlan::Kind::Pll:
      break;
  }
}

// The routine, from its first instruction to its return, outlasts the period of `period`
// instruction cycles.
void AddRoutineOutlasts(ChipResult& r, const ProgramPlan& plan, long long period) {
  std::optional<Remedy> remedy;
  if (plan.userCycles > 0) {
    remedy = Remedy{RemedyControl::IsrCycles, 0, "Clear the ISR cycles"};
  }
  Add(r, "isr-longer-than-period",
      "the interrupt routine takes " + Whole(plan.routineCycles) +
          " cycles, longer than the period of " + Whole(period) + ": interrupts are lost",
      remedy);
}

}  // namespace

std::string_view ClockName(Clock clock) {
  switch (clock) {
    case Clock::Fosc4:
      return "Fosc/4";
    case Clock::External:
      return "external";
    case Clock::Fosc:
      break;
  }
  return "Fosc";
}

std::vector<std::string> ChipResult::Codes() const {
  std::vector<std::string> codes;
  codes.reserve(causes.size());
  for (const Cause& cause : causes) {
    codes.push_back(cause.code);
  }
  return codes;
}

ChipResult ModelChip(const core::CalculatorInputs& in) {
  ChipResult r;
  r.device = std::string(ProgramDevice(in).name);
  const ProgramPlan plan = PlanProgram(in);
  r.shownPeriodNs = ShownPeriodNs(in, plan);
  const int timer = in.CurrentTimer;
  const bool timer2 = plan.form == 2;
  // The match timer's own names: Timer4 counts PR4 and is switched on by TMR4ON.
  const std::string name = TimerName(timer);
  const std::string period = "PR" + std::to_string(timer);
  r.clock = plan.externalClock ? Clock::External : plan.systemClock ? Clock::Fosc : Clock::Fosc4;

  AddClock(in, r);
  if (!plan.available) {
    AddAvailability(in, plan, r);
  } else {
    const bool oscillatorOk = std::isfinite(in.OscillatorHz) && in.OscillatorHz > 0;
    r.interrupts = plan.runs;
    if (plan.externalClock || plan.systemClock) {
      // No instruction cycles to count: the figure is for a clock of the entered frequency.
      const double counts = static_cast<double>(plan.range - plan.preload) * plan.prescaler;
      // A routine longer than the period loses overflows: no steady period, and so never one
      // shorter than the routine, let alone than an instruction cycle.
      if (oscillatorOk && !plan.routineOutlasts) {
        r.periodNs = PeriodOf(counts * 1e9 / in.OscillatorHz);
      }
    } else if (plan.cycles) {
      r.cycles = plan.cycles;
      if (oscillatorOk) {
        r.periodNs = PeriodOf(static_cast<double>(*plan.cycles) * 4e9 / in.OscillatorHz);
      }
    }

    // The clock each listing selects.
    if (!in.FoscDiv4) {
      if (plan.form == 0) {
        Add(r, "timer0-counts-fosc4", "the listing counts the instruction clock Fosc/4", TickFosc(),
            kTickFoscAdvice);
      } else if (timer2) {
        Add(r, "timer2-counts-fosc4", name + " counts the instruction clock Fosc/4", TickFosc(),
            kTickFoscAdvice);
      } else if (plan.systemClock) {
        const std::string bits = "TMR" + std::to_string(timer) + "CS = 01";
        Add(r, "system-clock",
            "with Fosc/4: cleared the listing selects the system clock Fosc (" + bits +
                "), as the window counts; the reload's latency is not in the figure");
      } else {
        const std::string bit = timer == 1 ? "TMR1CS = 1, T1OSCEN = 1" : "TMR3CS = 1";
        const std::string pin = plan.pic16 ? "T1OSI/T1CKI" : "T1OSI/T13CKI";
        Add(r, "external-clock",
            "with Fosc/4: cleared the listing selects the external clock (" + bit +
                "): nothing interrupts unless a clock of the entered frequency is on " + pin +
                ", which the figure assumes",
            TickFosc());
      }
    }
    if (timer2 && !plan.runs) {
      Add(r, "timer2-off",
          period + " = 0 writes TMR" + std::to_string(timer) + "ON = 0: " + name +
              " is off and never interrupts",
          Remedy{RemedyControl::Preload, 1, "Set " + period + " to 1"});
    }
    if (timer2 && plan.runs && !in.Pr2Adjust) {
      std::optional<Remedy> remedy;
      std::string advice;
      if (plan.preload < 255) {
        // The box is named after the timer's period register: "PR4 Adjust" for Timer4.
        const std::string box = timers::MatchAdjustCaption(timer);
        remedy = Remedy{RemedyControl::Pr2Adjust, 1, "Tick " + box};
        advice = ": tick " + box;
      }
      Add(r, "timer2-counts-pr2-plus-1", name + " counts " + period + " + 1", remedy, advice);
    }
    // The window's formula takes the adjustment for any timer that overflows.
    if (!timer2 && in.Tmr0Adjust && in.Preload >= 2) {
      Add(r, "tmr0-adjust-2-cycles",
          "TMR0 Adjust counts 2 x prescaler cycles for the write, which loses 2 instruction "
          "cycles that the program's reload already makes up",
          Remedy{RemedyControl::Tmr0Adjust, 0, "Clear TMR0 Adjust"}, ": clear TMR0 Adjust");
    }
    if (!timer2 && in.PostscalerRatio != 1) {
      Add(r, "postscaler-not-available", TimerName(timer) + " has no postscaler");
    }
    if (!timer2 && static_cast<long long>(core::RegisterRange(in.CounterMode)) != plan.range) {
      Add(r, "register-width",
          TimerName(timer) + " counts " + Whole(plan.range == 256 ? 8 : 16) + " bits on the chip");
    }
    // Either box alone counts: figures that cancel in a sum can still change the window's count.
    if (in.IsrTimeout != 0 || in.IsrOverhead != 0) {
      Add(r, "isr-cycles-as-instruction-cycles",
          timer2 ? name + " restarts by itself: the ISR cycles do not lengthen its period"
                 : "the ISR cycles are instruction cycles after the reload: they do not "
                   "lengthen the period",
          Remedy{RemedyControl::IsrCycles, 0, "Clear the ISR cycles"});
    }
    if (plan.routineOutlasts) {
      AddRoutineOutlasts(r, plan, std::llround(plan.clockPeriodCycles));
    } else if (plan.runs && !plan.externalClock && !plan.systemClock) {
      if (!plan.cycles) {
        AddRoutineOutlasts(r, plan, plan.countCycles);
      } else if (*plan.cycles != plan.countCycles) {
        const long long off = *plan.cycles - plan.countCycles;
        Add(r, "reload-latency",
            "the reload comes " + Whole(plan.restartCycles) +
                " cycles after the overflow, rounded to whole prescaler counts: the period is " +
                (off > 0 ? "+" : "") + Whole(off) + " cycles off the count");
        Add(r, "prescaler-cleared",
            "writing the timer clears its 1:" + Whole(plan.prescaler) +
                " prescaler, so no reload value makes up the latency exactly");
        if (plan.form == 0) {
          Add(r, "tmr0-write-inhibit", "TMR0 does not count for 2 cycles after the write");
        }
      }
    }
  }

  if (r.periodNs && std::isfinite(r.shownPeriodNs) && r.shownPeriodNs != 0) {
    const double percent = (*r.periodNs - r.shownPeriodNs) / r.shownPeriodNs * 100;
    if (std::isfinite(percent)) {
      r.errorPercent = percent;
    }
  }
  if (r.causes.empty()) {
    r.text = r.reasons = "the chip runs as shown";
  } else {
    for (const Cause& cause : r.causes) {
      if (!r.text.empty()) {
        r.text += "; ";
        r.reasons += "; ";
      }
      r.text += cause.text + cause.advice;
      r.reasons += cause.text;
    }
  }
  return r;
}

}  // namespace tw::chip
