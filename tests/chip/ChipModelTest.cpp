#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "chip/ChipModel.h"
#include "devices/Devices.h"

namespace tw::chip {
namespace {

core::CalculatorInputs Defaults() {
  core::CalculatorInputs in;
  in.series = core::Series::Pic16;
  in.OscillatorHz = 4000000;
  return in;
}

bool HasCause(const ChipResult& r, std::string_view code) {
  for (const Cause& cause : r.causes) {
    if (cause.code == code) {
      return true;
    }
  }
  return false;
}

TEST(ChipModel, DefaultsCountTheInstructionClock) {
  const ChipResult r = ModelChip(Defaults());
  EXPECT_EQ(r.device, "PIC16F877A");
  EXPECT_EQ(ClockName(r.clock), "Fosc/4");
  EXPECT_TRUE(r.interrupts);
  ASSERT_TRUE(r.cycles);
  EXPECT_EQ(*r.cycles, 256);
  ASSERT_TRUE(r.periodNs);
  EXPECT_DOUBLE_EQ(*r.periodNs, 256000);
  EXPECT_DOUBLE_EQ(r.shownPeriodNs, 64000);
  ASSERT_TRUE(r.errorPercent);
  EXPECT_DOUBLE_EQ(*r.errorPercent, 300);
  ASSERT_EQ(r.causes.size(), 1u);
  EXPECT_EQ(r.causes[0].code, "timer0-counts-fosc4");
  ASSERT_TRUE(r.causes[0].remedy);
  EXPECT_EQ(r.causes[0].remedy->control, RemedyControl::FoscDiv4);
  EXPECT_EQ(r.causes[0].remedy->value, 1);
}

TEST(ChipModel, Timer2CountsPr2PlusOne) {
  core::CalculatorInputs in = Defaults();
  in.OscillatorHz = 20000000;
  in.CurrentTimer = 2;
  in.FoscDiv4 = true;
  in.PrescalerRatio = 4;
  in.PostscalerRatio = 5;
  in.Preload = 250;
  const ChipResult r = ModelChip(in);
  ASSERT_TRUE(r.cycles);
  EXPECT_EQ(*r.cycles, 251 * 4 * 5);
  EXPECT_TRUE(HasCause(r, "timer2-counts-pr2-plus-1"));
  // The words advise the box that makes the window count so; the reasons leave that out.
  EXPECT_EQ(r.text, "Timer2 counts PR2 + 1: tick PR2 Adjust");
  EXPECT_EQ(r.reasons, "Timer2 counts PR2 + 1");

  in.Preload = 0;
  const ChipResult off = ModelChip(in);
  EXPECT_FALSE(off.interrupts);
  EXPECT_FALSE(off.cycles);
  EXPECT_TRUE(HasCause(off, "timer2-off"));
}

}  // namespace
}  // namespace tw::chip

namespace tw::chip {
namespace {

struct ModelRow {
  const char* name;
  core::CalculatorInputs in;
  std::optional<long long> cycles;
  std::vector<std::string> causes;
  bool interrupts = true;
};

core::CalculatorInputs With(std::initializer_list<void (*)(core::CalculatorInputs&)> changes) {
  core::CalculatorInputs in;
  in.series = core::Series::Pic16;
  in.OscillatorHz = 4000000;
  for (auto change : changes) {
    change(in);
  }
  return in;
}

void Fosc4(core::CalculatorInputs& in) {
  in.FoscDiv4 = true;
}
void Pic18(core::CalculatorInputs& in) {
  in.series = core::Series::Pic18;
}

TEST(ChipModel, PeriodAndCausesFromTheTimerChapters) {
  const std::vector<ModelRow> rows = {
      {"timer0 at Fosc/4 runs as shown", With({Fosc4, [](auto& in) { in.Preload = 6; }}), 250, {}},
      // A prescaled reload writes at a fixed point: 9 cycles late, raised by 2 counts of 4.
      {"timer0 TMR0 Adjust 1:4",
       With({Fosc4,
             [](auto& in) {
               in.PrescalerRatio = 4;
               in.Preload = 108;
               in.Tmr0Adjust = true;
             }}),
       593,
       {"tmr0-adjust-2-cycles", "reload-latency", "prescaler-cleared", "tmr0-write-inhibit"}},
      {"timer0 ISR cycles do not lengthen the period",
       With({Fosc4,
             [](auto& in) {
               in.Preload = 6;
               in.IsrOverhead = 10;
               in.IsrTimeout = 3;
             }}),
       250,
       {"isr-cycles-as-instruction-cycles"}},
      // ISR figures that cancel out in the window's sum still swallow its count there.
      {"timer1 ISR figures of opposite sign",
       With({Fosc4,
             [](auto& in) {
               in.CurrentTimer = 1;
               in.CounterMode = 1;
               in.Preload = 30069;
               in.IsrTimeout = 6.4e257;
               in.IsrOverhead = -6.4e257;
             }}),
       35467,
       {"isr-cycles-as-instruction-cycles"}},
      {"timer0 routine longer than the period",
       With({Fosc4,
             [](auto& in) {
               in.Preload = 200;
               in.IsrOverhead = 100;
             }}),
       std::nullopt,
       {"isr-cycles-as-instruction-cycles", "isr-longer-than-period"}},
      {"timer2 with PR2 Adjust runs as shown",
       With({Fosc4,
             [](auto& in) {
               in.CurrentTimer = 2;
               in.Preload = 99;
               in.Pr2Adjust = true;
             }}),
       100,
       {}},
      {"timer2 1:16 1:16 PR2 255",
       With({Fosc4,
             [](auto& in) {
               in.CurrentTimer = 2;
               in.PrescalerRatio = 16;
               in.PostscalerRatio = 16;
               in.Preload = 255;
             }}),
       256 * 16 * 16,
       {"timer2-counts-pr2-plus-1"}},
      {"timer1 1:1 adds to the running count",
       With({Fosc4,
             [](auto& in) {
               in.CurrentTimer = 1;
               in.CounterMode = 1;
               in.Preload = 65036;
             }}),
       500,
       {}},
      {"pic18 timer0 16-bit from 0",
       With({Fosc4, Pic18, [](auto& in) { in.CounterMode = 1; }}),
       65536,
       {}},
      {"timer3 on the PIC16",
       With({Fosc4, [](auto& in) { in.CurrentTimer = 3; }}),
       std::nullopt,
       {"timer-not-on-device"},
       false},
      {"a prescaler the timer lacks",
       With({Fosc4, [](auto& in) { in.PrescalerRatio = 3; }}),
       std::nullopt,
       {"prescaler-not-available"},
       false},
  };
  for (const ModelRow& row : rows) {
    SCOPED_TRACE(row.name);
    const ChipResult r = ModelChip(row.in);
    EXPECT_EQ(r.cycles, row.cycles);
    EXPECT_EQ(r.Codes(), row.causes);
    EXPECT_EQ(r.interrupts, row.interrupts);
    if (r.cycles && r.periodNs) {
      EXPECT_DOUBLE_EQ(*r.periodNs, static_cast<double>(*r.cycles) * 1000);
    }
    // A chip that differs from the window always says why.
    if (r.errorPercent && std::fabs(*r.errorPercent) > 1e-9) {
      EXPECT_FALSE(r.causes.empty());
    }
    EXPECT_EQ(r.causes.empty(), r.text == "the chip runs as shown");
  }
}

TEST(ChipModel, ExternalClockAssumesTheEnteredFrequency) {
  core::CalculatorInputs in = With({[](auto& in) {
    in.CurrentTimer = 1;
    in.CounterMode = 1;
    in.Preload = 65036;
    in.PrescalerRatio = 2;
  }});
  const ChipResult r = ModelChip(in);
  EXPECT_EQ(r.clock, Clock::External);
  EXPECT_FALSE(r.cycles);
  ASSERT_TRUE(r.periodNs);
  EXPECT_DOUBLE_EQ(*r.periodNs, 500 * 2 * 250.0);  // 1000 clocks of 4 MHz
  EXPECT_EQ(r.Codes(), std::vector<std::string>{"external-clock"});
  ASSERT_TRUE(r.causes[0].remedy);
  EXPECT_EQ(r.causes[0].remedy->control, RemedyControl::FoscDiv4);
  EXPECT_NE(r.text.find("TMR1CS = 1"), std::string::npos);
}

// The external clock and the system clock count four times per instruction cycle: a routine
// longer than their period loses overflows there as at Fosc/4, so the line shows no period,
// and in particular none shorter than an instruction cycle.
TEST(ChipModel, FastClocksCheckTheRoutineAgainstThePeriod) {
  struct Row {
    const char* name;
    std::string_view device;
    double prescaler;
    long preload;
    double overhead;
    bool period;  // a period is shown
  };
  const Row rows[] = {
      {"system clock, 100 cycles against a routine of 300", "PIC16F1825", 8, 65486, 300, false},
      {"system clock, half a cycle", "PIC16F1823", 1, 65534, 0, false},
      {"system clock, 125 cycles", "PIC16F1823", 1, 65036, 0, true},
      {"external clock, half a cycle", "PIC16F877A", 1, 65534, 0, false},
      {"external clock, 250 cycles", "PIC16F877A", 2, 65036, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    core::CalculatorInputs in = Defaults();
    in.device = devices::FindDevice(row.device);
    ASSERT_NE(in.device, nullptr);
    in.CurrentTimer = 1;
    in.CounterMode = 1;
    in.FoscDiv4 = false;
    in.PrescalerRatio = row.prescaler;
    in.Preload = row.preload;
    in.IsrOverhead = row.overhead;
    const ChipResult r = ModelChip(in);
    EXPECT_FALSE(r.cycles);
    EXPECT_EQ(r.periodNs.has_value(), row.period);
    EXPECT_EQ(HasCause(r, "isr-longer-than-period"), !row.period) << r.text;
    if (r.periodNs) {
      EXPECT_GE(*r.periodNs, 1000.0);  // one instruction cycle at 4 MHz
    }
  }
}

// A clock above the part's highest, or one no crystal of its oscillator makes, is the chip
// line's first cause; a clock the PLL makes is none.
TEST(ChipModel, AClockThePartDoesNotRunAtIsNamed) {
  const struct {
    std::string_view device;
    double hz;
    const char* code;  // empty: no clock cause
    const char* text;
  } rows[] = {
      {"PIC16F877A", 64e6, "clock-above-maximum",
       "the PIC16F877A runs at 20 MHz at most: it does not run at this clock"},
      {"PIC18F4520", 64e6, "clock-above-maximum",
       "the PIC18F4520 runs at 40 MHz at most: it does not run at this clock"},
      {"PIC18F2550", 40e6, "clock-not-made",
       "no crystal makes this clock on the PIC18F2550: HS runs one of up to 25 MHz, and its PLL "
       "gives 96 MHz / 2, 3, 4 or 6"},
      {"PIC18F4520", 40e6, "", ""},
      {"PIC18F26K22", 64e6, "", ""},
      {"PIC16F877A", 20e6, "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.device) + " " + std::to_string(row.hz));
    core::CalculatorInputs in = Defaults();
    in.device = devices::FindDevice(row.device);
    ASSERT_NE(in.device, nullptr);
    in.series =
        in.device->series == devices::Series::Pic18 ? core::Series::Pic18 : core::Series::Pic16;
    in.OscillatorHz = row.hz;
    in.FoscDiv4 = true;
    const ChipResult r = ModelChip(in);
    if (*row.code == 0) {
      EXPECT_FALSE(HasCause(r, "clock-above-maximum") || HasCause(r, "clock-not-made")) << r.text;
      continue;
    }
    ASSERT_FALSE(r.causes.empty());
    EXPECT_EQ(r.causes[0].code, row.code);
    EXPECT_EQ(r.causes[0].text, row.text);
  }
}

// Timer4 to Timer6 follow the rules of their kind on a device that has them, named as
// themselves; anywhere else they are a timer the chip lacks.
TEST(ChipModel, Timer4To6FollowTheirKindOnTheirDevice) {
  struct Row {
    const char* name;
    std::string_view device;  // empty: the series' reference device
    int timer;
    double prescaler, postscaler;
    long preload;
    std::optional<long long> cycles;
    std::vector<std::string> causes;
    std::string text;
  };
  const std::vector<Row> rows = {
      {"PIC16F1825 Timer4 at 1:64 1:16",
       "PIC16F1825",
       4,
       64,
       16,
       254,
       255 * 64 * 16,
       {"timer2-counts-pr2-plus-1"},
       "Timer4 counts PR4 + 1: tick PR4 Adjust"},
      {"PIC16F1825 Timer6 with PR6 = 0",
       "PIC16F1825",
       6,
       1,
       1,
       0,
       std::nullopt,
       {"timer2-off"},
       "PR6 = 0 writes TMR6ON = 0: Timer6 is off and never interrupts"},
      {"PIC18F26K22 Timer4 has no 1:64",
       "PIC18F26K22",
       4,
       64,
       1,
       99,
       std::nullopt,
       {"prescaler-not-available"},
       "Timer4 has no such prescaler"},
      {"PIC18F26K22 Timer6 has no 1:17",
       "PIC18F26K22",
       6,
       1,
       17,
       99,
       std::nullopt,
       {"postscaler-not-available"},
       "Timer6 has no such postscaler"},
      // The reload selects the bank of TMR5L first: 1 cycle more than Timer1's, so a write at a
      // fixed point comes 1 cycle later.
      {"PIC18F26K22 Timer5 adds at 1:1", "PIC18F26K22", 5, 1, 1, 65036, 500, {}, ""},
      {"PIC18F26K22 Timer5 writes at 1:8",
       "PIC18F26K22",
       5,
       8,
       1,
       3036,
       499998,
       {"reload-latency", "prescaler-cleared"},
       "the reload comes 6 cycles"},
      {"no Timer5 on the PIC16F1825",
       "PIC16F1825",
       5,
       1,
       1,
       0,
       std::nullopt,
       {"timer-not-on-device"},
       "the PIC16F1825 has no Timer5"},
      {"no Timer4 on the series",
       "",
       4,
       1,
       1,
       99,
       std::nullopt,
       {"timer-not-on-device"},
       "the PIC18F4520 has no Timer4"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    core::CalculatorInputs in = With({Fosc4, Pic18});
    in.device = row.device.empty() ? nullptr : devices::FindDevice(row.device);
    if (in.device != nullptr && in.device->series == devices::Series::Pic16) {
      in.series = core::Series::Pic16;
    }
    in.CurrentTimer = row.timer;
    in.CounterMode = row.timer == 5 ? 1 : 0;
    in.PrescalerRatio = row.prescaler;
    in.PostscalerRatio = row.postscaler;
    in.Preload = row.preload;
    const ChipResult r = ModelChip(in);
    EXPECT_EQ(r.cycles, row.cycles);
    EXPECT_EQ(r.Codes(), row.causes);
    EXPECT_NE(r.text.find(row.text), std::string::npos) << r.text;
  }
}

}  // namespace
}  // namespace tw::chip
