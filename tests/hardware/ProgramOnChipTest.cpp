// The whole programs of `tickwright-cli --program asm`, run on the simulated PIC16F877A and
// PIC18F4520: in the steady state the cycles from one interrupt entry to the next must be the
// chip model's figure, to the cycle, and the routine must spend exactly the ISR boxes' cycles.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ChipSimulation.h"
#include "DriverInputs.h"
#include "chip/ChipModel.h"
#include "chip/ProgramPlan.h"
#include "devices/Devices.h"
#include "output/Program.h"

namespace tw::hardware {
namespace {

constexpr int kInterrupts = 6;

struct ProgramCase {
  const char* name;
  std::vector<std::string> actions;  // driver actions from the start-up state
  // Or the inputs themselves, whose program output/Program writes as the driver does.
  std::optional<core::CalculatorInputs> inputs = std::nullopt;
};

// gpsim 0.31 applies no write inhibit to TMR0 of the PIC18 in 16-bit mode: its counter goes on
// at once after TMR0L is written, so every period of that mode is 2 cycles shorter than the
// data sheet's.
long long GpsimDeparture(const chip::ProgramPlan& plan) {
  return !plan.pic16 && plan.timer == 0 && plan.wide ? -2 : 0;
}

// gpsim 0.31's PIC16F886 and PIC16F887 never raise TMR1IF: their Timer1 does not count in
// these programs (T1OSCEN set or not, TMR1GE clear), where the PIC16F877A's does.
bool GpsimTimer1Silent(const devices::Device* device, const chip::ProgramPlan& plan) {
  return device != nullptr && plan.timer == 1 &&
         (device->name == "PIC16F886" || device->name == "PIC16F887");
}

// gpsim 0.31's PIC16F1825 departs at Timer4 and Timer6, so their periods are not measured
// there: Timer4's match raises PIR1's TMR2IF, never PIR3's TMR4IF, so the program (which
// enables TMR4IE) is never interrupted; TMR6IF is raised (the first time one postscaler count
// early) but no bcf clears it, so the routine runs back to back from the first match on.
enum class GpsimF1825 { Faithful, Timer4Silent, Timer6FlagStuck };

GpsimF1825 GpsimF1825Departure(const devices::Device* device, const chip::ProgramPlan& plan) {
  if (device == nullptr || device->name != "PIC16F1825") {
    return GpsimF1825::Faithful;
  }
  return plan.timer == 4   ? GpsimF1825::Timer4Silent
         : plan.timer == 6 ? GpsimF1825::Timer6FlagStuck
                           : GpsimF1825::Faithful;
}

struct Expected {
  const devices::Device* device = nullptr;
  chip::ChipResult model;
  chip::ProgramPlan plan;
  std::string failure;  // an action the driver refused
};

Expected ModelFor(const ProgramCase& c) {
  Expected e;
  const core::CalculatorInputs inputs = c.inputs ? *c.inputs : InputsAfter(c.actions, e.failure);
  e.device = inputs.device;
  e.model = chip::ModelChip(inputs);
  e.plan = chip::PlanProgram(inputs);
  return e;
}

struct ProgramRun {
  std::string failure;               // the program did not assemble or run
  std::vector<long long> entries;    // cycle counter at every interrupt entry
  std::vector<long long> userSpans;  // cycles from user_code to user_code_end
  std::string program;
};

// The driver's program, assembled and run until kInterrupts entries or the cycle limit.
// `userSpan`: also stop where the user's code begins and ends (two labels that share an address
// when the routine spends no cycles there, which gpsim cannot tell apart).
ProgramRun Simulate(const ProgramCase& c, long long cycleLimit, bool userSpan,
                    const std::filesystem::path& dir) {
  ProgramRun run;
  const CommandResult printed =
      c.inputs
          ? CommandResult{0, output::BuildProgram(*c.inputs, output::ProgramLanguage::Assembler)}
          : DriverOutput(c.actions, "--program asm");
  run.program = printed.output;
  if (printed.status != 0) {
    run.failure = "the driver exited " + std::to_string(printed.status);
    return run;
  }
  std::vector<std::string> labels = {"isr"};
  if (userSpan) {
    labels.push_back("user_code");
    labels.push_back("user_code_end");
  }
  const GpsimRun ran = AssembleAndRun(dir, "program", run.program, labels,
                                      static_cast<int>(labels.size()) * kInterrupts, cycleLimit);
  if (!ran.ok) {
    run.failure = ran.diagnostics;
    return run;
  }
  long long userStart = -1;
  for (const Stop& stop : ParseStops(ran.log)) {
    if (stop.breakpoint == 0) {
      run.entries.push_back(stop.cycle);
    } else if (stop.breakpoint == 1) {
      userStart = stop.cycle;
    } else if (stop.breakpoint == 2 && userStart >= 0) {
      run.userSpans.push_back(stop.cycle - userStart);
    } else if (stop.breakpoint < 0) {
      break;
    }
  }
  return run;
}

std::vector<ProgramCase> Cases() {
  std::vector<ProgramCase> cases = {
      // PIC16F877A Timer0
      {"pic16 timer0 defaults (Fosc/4 cleared)", {}},
      {"pic16 timer0 preload 6", {"--fosc4", "on", "--preload", "6"}},
      {"pic16 timer0 preload 200", {"--fosc4", "on", "--preload", "200"}},
      {"pic16 timer0 preload 238 near the top", {"--fosc4", "on", "--preload", "238"}},
      {"pic16 timer0 1:2 preload 131", {"--fosc4", "on", "--prescaler", "1:2", "--preload", "131"}},
      {"pic16 timer0 1:4 preload 6", {"--fosc4", "on", "--prescaler", "1:4", "--preload", "6"}},
      {"pic16 timer0 1:8 preload 100 at Fosc", {"--prescaler", "1:8", "--preload", "100"}},
      {"pic16 timer0 1:32 preload 0", {"--fosc4", "on", "--prescaler", "1:32"}},
      {"pic16 timer0 1:256 preload 250",
       {"--fosc4", "on", "--prescaler", "1:256", "--preload", "250"}},
      {"pic16 timer0 1:256 preload 255",
       {"--fosc4", "on", "--prescaler", "1:256", "--preload", "255"}},
      {"pic16 timer0 TMR0 Adjust 1:4 preload 100",
       {"--fosc4", "on", "--prescaler", "1:4", "--preload", "100", "--tmr0-adjust", "on"}},
      {"pic16 timer0 TMR0 Adjust 1:1 preload 10",
       {"--fosc4", "on", "--preload", "10", "--tmr0-adjust", "on"}},
      {"pic16 timer0 ISR overhead 10", {"--fosc4", "on", "--preload", "6", "--isr-overhead", "10"}},
      {"pic16 timer0 1:16 ISR timeout 15 overhead 777",
       {"--fosc4", "on", "--prescaler", "1:16", "--preload", "6", "--isr-timeout", "15",
        "--isr-overhead", "777"}},
      {"pic16 timer0 1:128 ISR overhead 778",
       {"--fosc4", "on", "--prescaler", "1:128", "--isr-overhead", "778"}},
      {"pic16 timer0 routine longer than the period",
       {"--fosc4", "on", "--preload", "200", "--isr-overhead", "100"}},
      {"pic16 timer0 routine as long as the period",
       {"--fosc4", "on", "--preload", "200", "--isr-overhead", "41"}},
      {"pic16 timer0 routine one cycle longer than the period",
       {"--fosc4", "on", "--preload", "200", "--isr-overhead", "42"}},
      {"pic16 timer0 1:2 routine as long as the period",
       {"--fosc4", "on", "--prescaler", "1:2", "--preload", "230", "--isr-overhead", "36"}},
      {"pic16 timer0 1:2 routine one cycle longer",
       {"--fosc4", "on", "--prescaler", "1:2", "--preload", "230", "--isr-overhead", "37"}},
      // PIC16F877A Timer1
      {"pic16 timer1 preload 65036", {"--timer", "1", "--fosc4", "on", "--preload", "65036"}},
      {"pic16 timer1 preload 0", {"--timer", "1", "--fosc4", "on"}},
      {"pic16 timer1 preload 65500 near the top",
       {"--timer", "1", "--fosc4", "on", "--preload", "65500"}},
      {"pic16 timer1 1:2 preload 4660",
       {"--timer", "1", "--fosc4", "on", "--prescaler", "1:2", "--preload", "4660"}},
      {"pic16 timer1 1:4 preload 65280",
       {"--timer", "1", "--fosc4", "on", "--prescaler", "1:4", "--preload", "65280"}},
      {"pic16 timer1 1:8 preload 3036",
       {"--timer", "1", "--fosc4", "on", "--prescaler", "1:8", "--preload", "3036"}},
      {"pic16 timer1 1:8 preload 65535",
       {"--timer", "1", "--fosc4", "on", "--prescaler", "1:8", "--preload", "65535"}},
      {"pic16 timer1 ISR overhead 32767",
       {"--timer", "1", "--fosc4", "on", "--isr-overhead", "32767"}},
      {"pic16 timer1 ISR cycles 1:4",
       {"--timer", "1", "--fosc4", "on", "--prescaler", "1:4", "--preload", "60000",
        "--isr-timeout", "7", "--isr-overhead", "5"}},
      {"pic16 timer1 external clock", {"--timer", "1", "--preload", "65036"}},
      // PIC16F877A Timer2
      {"pic16 timer2 PR2 99", {"--timer", "2", "--preload", "99"}},
      {"pic16 timer2 PR2 0 (off)", {"--timer", "2", "--preload", "0"}},
      {"pic16 timer2 PR2 1", {"--timer", "2", "--preload", "1"}},
      {"pic16 timer2 PR2 20", {"--timer", "2", "--preload", "20"}},
      {"pic16 timer2 1:4 1:10 PR2 124",
       {"--timer", "2", "--prescaler", "1:4", "--postscaler", "1:10", "--preload", "124"}},
      {"pic16 timer2 1:16 1:16 PR2 255",
       {"--timer", "2", "--prescaler", "1:16", "--postscaler", "1:16", "--preload", "255"}},
      {"pic16 timer2 20 MHz 1:4 1:5 PR2 250",
       {"--preset", "10", "--fosc4", "on", "--timer", "2", "--postscaler", "1:5", "--prescaler",
        "1:4", "--preload", "250"}},
      {"pic16 timer2 PR2 Adjust",
       {"--timer", "2", "--prescaler", "1:4", "--postscaler", "1:2", "--preload", "99",
        "--pr2-adjust", "on"}},
      {"pic16 timer2 ISR cycles",
       {"--timer", "2", "--prescaler", "1:4", "--preload", "99", "--isr-timeout", "5",
        "--isr-overhead", "40"}},
      // PIC18F4520 Timer0, 8-bit
      {"pic18 timer0 8-bit preload 6", {"--series", "18", "--fosc4", "on", "--preload", "6"}},
      {"pic18 timer0 8-bit preload 245", {"--series", "18", "--fosc4", "on", "--preload", "245"}},
      {"pic18 timer0 8-bit 1:2 preload 6",
       {"--series", "18", "--fosc4", "on", "--prescaler", "1:2", "--preload", "6"}},
      {"pic18 timer0 8-bit 1:64 preload 131",
       {"--series", "18", "--fosc4", "on", "--prescaler", "1:64", "--preload", "131"}},
      {"pic18 timer0 8-bit 1:256 preload 254",
       {"--series", "18", "--fosc4", "on", "--prescaler", "1:256", "--preload", "254"}},
      {"pic18 timer0 8-bit at Fosc", {"--series", "18", "--preload", "100"}},
      {"pic18 timer0 8-bit TMR0 Adjust",
       {"--series", "18", "--fosc4", "on", "--prescaler", "1:2", "--preload", "100",
        "--tmr0-adjust", "on"}},
      {"pic18 timer0 8-bit ISR overhead 100",
       {"--series", "18", "--fosc4", "on", "--isr-overhead", "100"}},
      // PIC18F4520 Timer0, 16-bit
      {"pic18 timer0 16-bit preload 65280",
       {"--mode", "16", "--fosc4", "on", "--preload", "65280"}},
      {"pic18 timer0 16-bit preload 0", {"--mode", "16", "--fosc4", "on"}},
      {"pic18 timer0 16-bit preload 65500",
       {"--mode", "16", "--fosc4", "on", "--preload", "65500"}},
      {"pic18 timer0 16-bit 1:8 preload 4660",
       {"--mode", "16", "--fosc4", "on", "--prescaler", "1:8", "--preload", "4660"}},
      {"pic18 timer0 16-bit 1:256 preload 65000",
       {"--mode", "16", "--fosc4", "on", "--prescaler", "1:256", "--preload", "65000"}},
      {"pic18 timer0 16-bit TMR0 Adjust 1:2",
       {"--mode", "16", "--fosc4", "on", "--prescaler", "1:2", "--preload", "100", "--tmr0-adjust",
        "on"}},
      {"pic18 timer0 16-bit ISR cycles",
       {"--mode", "16", "--fosc4", "on", "--preload", "60000", "--isr-timeout", "3",
        "--isr-overhead", "2000"}},
      // PIC18F4520 Timer1 and Timer3
      {"pic18 timer1 preload 65036",
       {"--series", "18", "--timer", "1", "--fosc4", "on", "--preload", "65036"}},
      {"pic18 timer1 preload 65530",
       {"--series", "18", "--timer", "1", "--fosc4", "on", "--preload", "65530"}},
      {"pic18 timer1 1:4 preload 4660",
       {"--series", "18", "--timer", "1", "--fosc4", "on", "--prescaler", "1:4", "--preload",
        "4660"}},
      {"pic18 timer1 1:8 preload 0",
       {"--series", "18", "--timer", "1", "--fosc4", "on", "--prescaler", "1:8"}},
      {"pic18 timer1 external clock", {"--series", "18", "--timer", "1"}},
      {"pic18 timer1 external clock preload 65036",
       {"--series", "18", "--timer", "1", "--preload", "65036"}},
      {"pic18 timer3 preload 65036", {"--timer", "3", "--fosc4", "on", "--preload", "65036"}},
      {"pic18 timer3 preload 0", {"--timer", "3", "--fosc4", "on"}},
      {"pic18 timer3 1:2 preload 61440",
       {"--timer", "3", "--fosc4", "on", "--prescaler", "1:2", "--preload", "61440"}},
      {"pic18 timer3 1:8 preload 32768",
       {"--timer", "3", "--fosc4", "on", "--prescaler", "1:8", "--preload", "32768"}},
      {"pic18 timer3 1:8 preload 65535",
       {"--timer", "3", "--fosc4", "on", "--prescaler", "1:8", "--preload", "65535"}},
      {"pic18 timer3 ISR overhead 5000",
       {"--timer", "3", "--fosc4", "on", "--preload", "50000", "--isr-overhead", "5000"}},
      {"pic18 timer3 external clock", {"--timer", "3", "--preload", "1000"}},
      // A system clock (a two-bit clock select at 01) faster than the routine: a period of 100
      // cycles against a routine of over 300, and a preload two counts (half a cycle) short of
      // the overflow, which the routine's write always comes too late for.
      {"PIC16F1825 timer1 system clock, routine longer than the period",
       {"--device", "PIC16F1825", "--timer", "1", "--prescaler", "1:8", "--preload", "65486",
        "--isr-overhead", "300"}},
      {"PIC16F1823 timer1 system clock, preload 65534",
       {"--device", "PIC16F1823", "--timer", "1", "--preload", "65534"}},
      // PIC18F4520 Timer2
      {"pic18 timer2 PR2 200 1:16 1:3",
       {"--series", "18", "--timer", "2", "--prescaler", "1:16", "--postscaler", "1:3", "--preload",
        "200"}},
      {"pic18 timer2 PR2 10 1:1 1:16",
       {"--series", "18", "--timer", "2", "--postscaler", "1:16", "--preload", "10"}},
      {"pic18 timer2 PR2 4", {"--series", "18", "--timer", "2", "--preload", "4"}},
      {"pic18 timer2 routine as long as the period",
       {"--series", "18", "--timer", "2", "--preload", "9", "--isr-overhead", "6"}},
      {"pic18 timer2 routine one cycle longer",
       {"--series", "18", "--timer", "2", "--preload", "9", "--isr-overhead", "7"}},
      {"pic18 timer2 PR2 0 (off)", {"--series", "18", "--timer", "2"}},
      {"pic18 timer2 PR2 Adjust ISR cycles",
       {"--series", "18", "--timer", "2", "--prescaler", "1:4", "--preload", "99", "--pr2-adjust",
        "on", "--isr-overhead", "30"}},
  };
  return cases;
}

struct Outcome {
  Expected expected;
  ProgramRun run;
  std::filesystem::path dir;
};

// Every supported device, every timer it has: the scaler ends, a preload near each end, and
// Fosc/4 cleared where the device's listing then counts another clock.
std::vector<ProgramCase> DeviceCases() {
  std::vector<ProgramCase> cases;
  static std::vector<std::string> names;  // the cases keep pointers to their names
  names.clear();
  names.reserve(400);
  for (const devices::Device& device : devices::AllDevices()) {
    const std::string d(device.name);
    const auto add = [&](const std::string& what, std::vector<std::string> actions) {
      names.push_back(d + " " + what);
      actions.insert(actions.begin(), {"--device", d});
      cases.push_back({names.back().c_str(), std::move(actions)});
    };
    for (const devices::DeviceTimer& t : device.timers) {
      const std::string timer = std::to_string(t.number);
      const std::string last(t.prescalers.back());
      switch (t.kind) {
        case devices::TimerKind::Timer0:
          add("timer0 1:1 preload 6", {"--fosc4", "on", "--preload", "6"});
          add("timer0 " + last + " preload 250",
              {"--fosc4", "on", "--prescaler", last, "--preload", "250"});
          add("timer0 1:2 Fosc/4 cleared", {"--prescaler", "1:2", "--preload", "100"});
          if (device.series == devices::Series::Pic18) {
            add("timer0 16-bit preload 65280",
                {"--mode", "16", "--fosc4", "on", "--preload", "65280"});
          }
          break;
        case devices::TimerKind::Counter16:
          add("timer" + timer + " 1:1 preload 65036",
              {"--timer", timer, "--fosc4", "on", "--preload", "65036"});
          add("timer" + timer + " 1:8 preload 3036",
              {"--timer", timer, "--fosc4", "on", "--prescaler", "1:8", "--preload", "3036"});
          add("timer" + timer + " Fosc/4 cleared", {"--timer", timer, "--preload", "65036"});
          break;
        case devices::TimerKind::Match8:
          add("timer" + timer + " 1:4 1:10 PR" + timer + " 124",
              {"--timer", timer, "--prescaler", "1:4", "--postscaler", "1:10", "--preload", "124"});
          add("timer" + timer + " " + last + " 1:16 PR" + timer + " 1",
              {"--timer", timer, "--prescaler", last, "--postscaler", "1:16", "--preload", "1"});
          break;
      }
    }
  }
  return cases;
}

// Timer4 to Timer6 of the PIC16F1825 and the PIC18F26K22, from the inputs the window computes
// with once such a timer is chosen: the scaler ends, a period register or preload near each end,
// and for Timer5 Fosc/4 either way.
std::vector<ProgramCase> HigherTimerCases() {
  std::vector<ProgramCase> cases;
  static std::vector<std::string> names;  // the cases keep pointers to their names
  names.clear();
  names.reserve(64);
  struct Setting {
    std::string what;
    double prescaler, postscaler;
    long preload;
    bool foscDiv4 = true;
    double overhead = 0;
  };
  for (const devices::Device& device : devices::AllDevices()) {
    for (const devices::DeviceTimer& t : device.timers) {
      if (t.number <= 3) {
        continue;
      }
      const double last = std::stod(std::string(t.prescalers.back().substr(2)));
      std::vector<Setting> settings;
      if (t.kind == devices::TimerKind::Match8) {
        settings = {{"1:1 1:1 PR 99", 1, 1, 99},
                    {"1:4 1:10 PR 124", 4, 10, 124},
                    {"last 1:16 PR 255", last, 16, 255},
                    {"last 1:16 PR 1", last, 16, 1},
                    {"1:16 1:3 PR 200, ISR cycles", 16, 3, 200, true, 40},
                    {"PR 0 (off)", 1, 1, 0}};
      } else {
        settings = {{"1:1 preload 65036", 1, 1, 65036},
                    {"1:1 preload 65500 near the top", 1, 1, 65500},
                    {"1:1 preload 0, ISR cycles", 1, 1, 0, true, 300},
                    {"1:2 preload 4660", 2, 1, 4660},
                    {"1:8 preload 3036", 8, 1, 3036},
                    {"1:8 preload 65535", 8, 1, 65535},
                    {"Fosc/4 cleared preload 65036", 1, 1, 65036, false}};
      }
      for (const Setting& setting : settings) {
        core::CalculatorInputs in;
        in.device = &device;
        in.series =
            device.series == devices::Series::Pic18 ? core::Series::Pic18 : core::Series::Pic16;
        in.CurrentTimer = t.number;
        in.CounterMode = t.kind == devices::TimerKind::Counter16 ? 1 : 0;
        in.OscillatorHz = 4e6;
        in.FoscDiv4 = setting.foscDiv4;
        in.PrescalerRatio = setting.prescaler;
        in.PostscalerRatio = setting.postscaler;
        in.Preload = setting.preload;
        in.IsrOverhead = setting.overhead;
        names.push_back(std::string(device.name) + " timer" + std::to_string(t.number) + " " +
                        setting.what);
        cases.push_back({names.back().c_str(), {}, in});
      }
    }
  }
  return cases;
}

void CheckOnChip(const std::vector<ProgramCase>& cases) {
  if (!SimulatorAvailable()) {
    GTEST_SKIP() << "gputils/gpsim not installed: the programs are not run on a simulated chip";
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "tw-program-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path root = pattern;

  std::vector<Outcome> outcomes(cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    outcomes[i].expected = ModelFor(cases[i]);
    outcomes[i].dir = root / std::to_string(i);
    std::filesystem::create_directories(outcomes[i].dir);
  }
  // gpsim runs one program per process: run them side by side.
  std::vector<std::future<ProgramRun>> runs;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const chip::ChipResult& model = outcomes[i].expected.model;
    const long long period = model.cycles ? *model.cycles : outcomes[i].expected.plan.countCycles;
    const long long limit = 2000 + (kInterrupts + 2) * std::max<long long>(period, 50000);
    runs.push_back(std::async(std::launch::async, Simulate, cases[i], limit,
                              outcomes[i].expected.plan.userCycles > 0, outcomes[i].dir));
  }
  bool failed = false;
  int steady = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Outcome& o = outcomes[i];
    o.run = runs[i].get();
    const ProgramCase& c = cases[i];
    SCOPED_TRACE(c.name);
    if (!o.expected.failure.empty()) {
      ADD_FAILURE() << o.expected.failure;
      failed = true;
      continue;
    }
    const chip::ChipResult& model = o.expected.model;
    const chip::ProgramPlan& plan = o.expected.plan;
    if (!o.run.failure.empty()) {
      ADD_FAILURE() << o.run.failure << "\n" << o.run.program;
      failed = true;
      continue;
    }
    std::ostringstream line;
    line << c.name << ": ";
    const GpsimF1825 f1825 =
        model.interrupts ? GpsimF1825Departure(o.expected.device, plan) : GpsimF1825::Faithful;
    if (GpsimTimer1Silent(o.expected.device, plan)) {
      EXPECT_TRUE(o.run.entries.empty()) << "gpsim's Timer1 of this device counts after all";
      line << "gpsim's Timer1 of this device never interrupts (a departure of gpsim)";
    } else if (f1825 == GpsimF1825::Timer4Silent) {
      EXPECT_TRUE(o.run.entries.empty()) << "gpsim's PIC16F1825 raises TMR4IF after all";
      line << "gpsim's PIC16F1825 raises TMR2IF for Timer4, never TMR4IF (a departure of gpsim)";
    } else if (f1825 == GpsimF1825::Timer6FlagStuck) {
      ASSERT_EQ(o.run.entries.size(), static_cast<std::size_t>(kInterrupts));
      for (std::size_t k = 2; k < o.run.entries.size(); ++k) {
        EXPECT_EQ(o.run.entries[k] - o.run.entries[k - 1], plan.routineCycles)
            << "gpsim's TMR6IF is cleared after all";
      }
      line << "gpsim's PIC16F1825 never clears TMR6IF: the routine runs back to back (a "
              "departure of gpsim)";
    } else if (plan.routineOutlasts) {
      // An external or system clock whose period the routine outlasts: overflows are lost, so
      // the model claims no period, and the interrupts come no faster than the routine runs
      // (or a whole count later, where the lost overflow's flag was cleared).
      EXPECT_FALSE(model.periodNs);
      EXPECT_TRUE(std::any_of(model.causes.begin(), model.causes.end(), [](const auto& cause) {
        return cause.code == "isr-longer-than-period";
      }));
      ASSERT_GE(o.run.entries.size(), 3u) << o.run.program;
      for (std::size_t k = 2; k < o.run.entries.size(); ++k) {
        EXPECT_GE(o.run.entries[k] - o.run.entries[k - 1], plan.routineCycles) << "period " << k;
      }
      line << "periods of " << (o.run.entries[2] - o.run.entries[1]) << " cycles, the routine "
           << plan.routineCycles << ": lost, as the model says";
    } else if (model.clock == chip::Clock::External) {
      // No cycle count: the timer counts the T1OSO/T1CKI clock. gpsim runs a 32,768 Hz
      // crystal there whenever T1OSCEN is set, on both series, against an instruction clock of
      // 5 MHz (gpsim's 20 MHz default), so the period is the counts of that crystal, give or
      // take a count for the uncompensated reload, wherever three periods fit in the run.
      // Timer3 has no oscillator of its own: without a clock on T13CKI it never interrupts.
      EXPECT_FALSE(model.cycles);
      const double crystalRun = 3 * static_cast<double>(plan.countCycles) * 5e6 / 32768.0;
      const double runCycles =
          2000.0 + (kInterrupts + 2) * std::max<double>(static_cast<double>(plan.countCycles), 5e4);
      if (plan.timer == 1 && crystalRun < runCycles) {
        ASSERT_GE(o.run.entries.size(), 3u);
        const double crystalCycles = 5e6 / 32768.0;
        const double counts = static_cast<double>(plan.countCycles);
        const auto period = static_cast<double>(o.run.entries[2] - o.run.entries[1]);
        EXPECT_NEAR(period, counts * crystalCycles, 2 * crystalCycles);
        line << period << " cycles on gpsim's 32,768 Hz crystal";
      } else {
        EXPECT_TRUE(o.run.entries.empty()) << "no clock on T13CKI, or a count the run cannot reach";
        line << (plan.timer == 3 ? "no interrupt without a clock on T13CKI"
                                 : "no interrupt within the run");
      }
    } else if (model.clock == chip::Clock::Fosc) {
      // A two-bit clock select at 01: the timer counts Fosc, four counts per instruction cycle.
      // The model claims no cycle count (the reload's latency is not in it): the period is the
      // counts over four, give or take that latency.
      EXPECT_FALSE(model.cycles);
      ASSERT_GE(o.run.entries.size(), 3u) << o.run.program;
      const auto period = static_cast<double>(o.run.entries[2] - o.run.entries[1]);
      EXPECT_NEAR(period, static_cast<double>(plan.countCycles) / 4.0,
                  static_cast<double>(plan.restartCycles) + 4.0);
      line << period << " cycles on gpsim at Fosc, counts / 4 = " << plan.countCycles / 4;
    } else if (!model.interrupts) {
      // Timer2 with TMR2ON = 0 never interrupts.
      EXPECT_TRUE(o.run.entries.empty()) << "no interrupt expected";
      line << "no interrupt, as the model says";
    } else if (!model.cycles) {
      // The routine outlasts the period: the model claims no period, and indeed the interrupts
      // come no faster than the routine runs (back to back, or later where a reload has
      // missed its overflow), so the count is lost.
      EXPECT_TRUE(std::any_of(model.causes.begin(), model.causes.end(), [](const auto& cause) {
        return cause.code == "isr-longer-than-period";
      }));
      EXPECT_EQ(o.run.entries.size(), static_cast<std::size_t>(kInterrupts));
      for (std::size_t k = 2; k < o.run.entries.size(); ++k) {
        EXPECT_GE(o.run.entries[k] - o.run.entries[k - 1], plan.routineCycles) << "period " << k;
      }
      line << "periods of " << (o.run.entries[kInterrupts - 1] - o.run.entries[kInterrupts - 2])
           << " cycles, the routine " << plan.routineCycles << " and the count " << plan.countCycles
           << ": lost, as the model says";
    } else {
      if (o.run.entries.size() != static_cast<std::size_t>(kInterrupts)) {
        ADD_FAILURE() << o.run.entries.size() << " interrupts\n" << o.run.program;
        failed = true;
        continue;
      }
      const long long departure = GpsimDeparture(plan);
      for (std::size_t k = 2; k < o.run.entries.size(); ++k) {
        EXPECT_EQ(o.run.entries[k] - o.run.entries[k - 1], *model.cycles + departure)
            << "period " << k << "\n"
            << o.run.program;
      }
      for (long long span : o.run.userSpans) {
        EXPECT_EQ(span, plan.userCycles) << "cycles where the user's code runs";
      }
      ++steady;
      line << (o.run.entries.back() - o.run.entries[kInterrupts - 2]) << " cycles on gpsim, model "
           << *model.cycles;
      if (departure != 0) {
        line << " (gpsim departs by " << departure << ")";
      }
    }
    std::cout << line.str() << "\n";
    failed = failed || ::testing::Test::HasFailure();
  }
  std::cout << steady << " of " << cases.size() << " programs checked to the cycle\n";
  CleanUp(root);
}

TEST(ProgramOnChip, PeriodIsTheChipModelsToTheCycle) {
  CheckOnChip(Cases());
}

TEST(ProgramOnChip, EveryDevicesProgramRunsAsItsChipModelSays) {
  CheckOnChip(DeviceCases());
}

TEST(ProgramOnChip, Timer4To6RunAsTheChipModelSays) {
  CheckOnChip(HigherTimerCases());
}

}  // namespace
}  // namespace tw::hardware
