#include <gtest/gtest.h>

#include "chip/ChipModel.h"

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

  in.Preload = 0;
  const ChipResult off = ModelChip(in);
  EXPECT_FALSE(off.interrupts);
  EXPECT_FALSE(off.cycles);
  EXPECT_TRUE(HasCause(off, "timer2-off"));
}

}  // namespace
}  // namespace tw::chip
