// The arithmetic of one recalculation, against the worked examples of the calculator.
#include "core/Calculation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/Oscillator.h"
#include "core/Units.h"

namespace tw::core {
namespace {

// A 16-series part at 4 MHz. The other inputs keep the values CalculatorInputs starts with, and
// every test changes its own copy.
CalculatorInputs Defaults() {
  CalculatorInputs in;
  in.series = Series::Pic16;
  in.OscillatorHz = 4000000;
  return in;
}

TEST(CalculationTest, DefaultsGiveTheStartUpResults) {
  CalculatorInputs in = Defaults();
  CalculationResult r;
  // The clocks are computed first and the counts then go into the same r. One tick lasts 1e9 /
  // 4000000 = 250 ns, so 256 counts take 64000 ns, which is 15625 interrupts a second.
  ComputeClocks(in, r);
  ComputeOverflowCounts(in, 1, 1, r);
  EXPECT_EQ(r.TimerClockHz, 4000000);
  EXPECT_EQ(r.TickPeriodUs * 1000, 250);
  EXPECT_EQ(r.TotalCount, 256);
  EXPECT_EQ(r.InterruptPeriod, 64000);
  EXPECT_EQ(r.InterruptFrequency, 15625);
  EXPECT_EQ(r.CountsToInterrupt, 256);

  // r still holds the results for the undivided clock, so both steps run again. The tick is now
  // 1000 ns, which gives 256 * 1000 = 256000 ns.
  in.FoscDiv4 = true;
  ComputeClocks(in, r);
  ComputeOverflowCounts(in, 1, 1, r);
  EXPECT_EQ(r.TimerClockHz, 1000000);
  EXPECT_EQ(r.InterruptPeriod, 256000);
  EXPECT_EQ(r.InterruptFrequency, 3906.25);
  EXPECT_EQ(r.ScaledClockHz, 4000000) << "the scaled clock is never divided by 4";
}

TEST(CalculationTest, MatchCountsOfTimer2) {
  CalculatorInputs in = Defaults();
  in.FoscDiv4 = true;
  in.CurrentTimer = 2;
  CalculationResult r;
  ComputeClocks(in, r);

  in.Preload = 0;
  ComputeMatchCounts(in, 1, 1, r);
  EXPECT_EQ(r.TotalCount, 1) << "a match value of 0 still counts once";

  in.Preload = 99;
  ComputeMatchCounts(in, 1, 1, r);
  EXPECT_EQ(r.TotalCount, 99);
  EXPECT_EQ(r.InterruptPeriod, 99000);
  EXPECT_EQ(r.CountsToInterrupt, 99);

  in.Pr2Adjust = true;
  in.IsrTimeout = 10;
  in.IsrOverhead = 5;
  // The expected 115 is 99 + 10 + 5 plus one more count, while the same match value counted as 99
  // without the adjustment.
  ComputeMatchCounts(in, 1000, 1000, r);
  EXPECT_EQ(r.TotalCount, 115);
  // Both divisors are 1000, so the period is in microseconds and the frequency in kHz. The factors
  // bring them back to seconds and Hz, where their product must be 1 apart from rounding.
  EXPECT_NEAR(r.InterruptPeriod * 1000 * 1e-9 * r.InterruptFrequency * 1000, 1, 1e-12);
}

TEST(CalculationTest, Tmr0AdjustTakesTheLostCyclesOffThePreload) {
  CalculatorInputs in = Defaults();
  in.Preload = 10;
  in.Tmr0Adjust = true;
  in.IsrTimeout = 3;
  CalculationResult r;
  ComputeClocks(in, r);
  ComputeOverflowCounts(in, 1, 1, r);
  // The adjustment lowers the preload from 10 to 8, and the timeout adds its 3 cycles: 256 - 8 + 3
  // = 251.
  EXPECT_EQ(r.TotalCount, 256 - 8 + 3);
  EXPECT_EQ(r.CountsToInterrupt, 246) << "the shown count ignores the adjustment";

  // Counter mode 1 counts up to 65536. The timeout of 3 is still set from above, so it is added
  // here too.
  in.CounterMode = 1;
  in.Tmr0Adjust = false;
  in.Preload = 4660;
  ComputeOverflowCounts(in, 1, 1, r);
  EXPECT_EQ(r.TotalCount, 65536 - 4660 + 3);
}

TEST(CalculationTest, FrequencyTimesPeriodIsOneInEveryUnit) {
  for (const double td : {1.0, 1e3, 1e6, 1e9}) {
    for (const double fd : {1.0, 1e3, 1e6}) {
      CalculatorInputs in = Defaults();
      // 32768 / 8 is a 4096 Hz count clock, and 256 - 123 = 133 counts give a period that is no
      // round number in any of the units.
      in.OscillatorHz = 32768;
      in.PrescalerRatio = 8;
      in.Preload = 123;
      CalculationResult r;
      ComputeClocks(in, r);
      ComputeOverflowCounts(in, td, fd, r);
      EXPECT_NEAR(r.InterruptPeriod * td * 1e-9 * r.InterruptFrequency * fd, 1, 1e-12);
    }
  }
}

// The low hex byte gets two digits only when the high byte is not zero: 5 shows "5", but 261 = 1 *
// 256 + 5 shows "1" and "05". Decimal bytes are not padded. In binary the low byte has eight
// digits, and a zero high byte leaves just a blank.
TEST(CalculationTest, ValueBoxes) {
  struct Row {
    const char* name;
    long preload;
    const char* bin;
    const char* hexH;
    const char* hexL;
    const char* decH;
    const char* decL;
  };
  const Row rows[] = {
      {"zero", 0, "% 00000000", "0", "0", "0", "0"},
      {"five", 5, "% 00000101", "0", "5", "0", "5"},
      {"byte_max", 255, "% 11111111", "0", "FF", "0", "255"},
      {"three_hex_digits", 261, "%1 00000101", "1", "05", "1", "5"},
      {"hex_1234", 4660, "%10010 00110100", "12", "34", "18", "52"},
      {"word_max", 65535, "%11111111 11111111", "FF", "FF", "255", "255"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PreloadBinaryText(row.preload), row.bin);
    const RegisterBytes bytes = SplitRegisterBytes(row.preload);
    EXPECT_EQ(bytes.hexHigh, row.hexH);
    EXPECT_EQ(bytes.hexLow, row.hexL);
    EXPECT_EQ(bytes.decHigh, row.decH);
    EXPECT_EQ(bytes.decLow, row.decL);
  }
}

// Up to 64 counts as MHz, above that and below 1000 as kHz, and from 1000 as Hz. Very large
// numbers such as 7e8 go back to MHz.
TEST(OscillatorTest, TheSizeOfTheNumberDecidesItsUnit) {
  struct Row {
    const char* name;
    double typed;
    double hz;
    const char* unit;
  };
  const Row rows[] = {
      {"sixty_four_is_mhz", 64, 64e6, "MHz"},
      {"sixty_five_is_khz", 65, 65e3, "kHz"},
      {"nine_nine_nine_is_khz", 999, 999e3, "kHz"},
      {"fraction_of_khz", 999.5, 999500, "kHz"},
      {"thousand_is_hz", 1000, 1000, "Hz"},
      {"odd_hz_stay_exact", 1001, 1001, "Hz"},
      {"eight_nines", 99999999, 99999999, "Hz"},
      {"half_is_mhz", 0.5, 500000, "MHz"},
      {"crystal_fraction", 1.8432, 1843200, "MHz"},
      {"watch_crystal", 32768, 32768, "Hz"},
      {"beyond_hz_range", 7e8, 7e14, "MHz"},
      {"negative_is_mhz", -3, -3e6, "MHz"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const OscillatorReading reading = ClassifyOscillator(row.typed);
    EXPECT_EQ(reading.hz, row.hz);
    EXPECT_EQ(reading.unit, row.unit);
  }
}

TEST(UnitsTest, CyclesAndDivisors) {
  double divisor = 1;
  std::string_view unit = "ns";
  const std::string_view expected[] = {kMicroSeconds, "ms", "s", "ns"};
  const double divisors[] = {1e3, 1e6, 1e9, 1};
  for (int i = 0; i < 4; ++i) {
    // The unit and its divisor move together: the call returns the next unit and writes the
    // matching divisor through its second argument.
    unit = NextTimeUnit(unit, divisor);
    EXPECT_EQ(unit, expected[i]);
    EXPECT_EQ(divisor, divisors[i]);
  }
  EXPECT_EQ(NextTimeUnit("us", divisor), "") << "only the micro sign is a unit";
  EXPECT_EQ(divisor, 1);
  unit = "Hz";
  unit = NextFrequencyUnit(unit, divisor);
  EXPECT_EQ(unit, "kHz");
  EXPECT_EQ(divisor, 1000);
  // The inner call finishes first and steps from kHz to MHz, then the outer one wraps round to Hz
  // and sets the divisor back to 1.
  unit = NextFrequencyUnit(NextFrequencyUnit(unit, divisor), divisor);
  EXPECT_EQ(unit, "Hz");
  EXPECT_EQ(divisor, 1);
}

}  // namespace
}  // namespace tw::core
