#include "timers/TimerSettingsMemory.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw::timers {
namespace {

using enum SettingSlot;

struct LayoutRow {
  const char* name;
  int timer;
  std::vector<SettingSlot> slots;
};

class RecordLayoutTest : public testing::TestWithParam<LayoutRow> {};

TEST_P(RecordLayoutTest, SlotsInRestoreOrder) {
  const std::span<const SettingSlot> layout = RecordLayout(GetParam().timer);
  EXPECT_EQ(std::vector<SettingSlot>(layout.begin(), layout.end()), GetParam().slots);
}

INSTANTIATE_TEST_SUITE_P(
    Timers, RecordLayoutTest,
    testing::Values(
        LayoutRow{"Timer0_modeFirstFoscLast",
                  0,
                  {CounterMode, PrescalerPosition, TimeoutText, OverheadText, Tmr0Adjust, Preload,
                   FoscDiv4}},
        LayoutRow{"Timer1", 1, {PrescalerPosition, TimeoutText, OverheadText, Preload, FoscDiv4}},
        LayoutRow{
            "Timer2_noFoscSlot",
            2,
            {PrescalerPosition, PostscalerPosition, TimeoutText, OverheadText, Pr2Adjust, Preload}},
        LayoutRow{"Timer3", 3, {PrescalerPosition, TimeoutText, OverheadText, Preload, FoscDiv4}},
        LayoutRow{
            "Timer4_asTimer2",
            4,
            {PrescalerPosition, PostscalerPosition, TimeoutText, OverheadText, Pr2Adjust, Preload}},
        LayoutRow{"Timer5_asTimer1",
                  5,
                  {PrescalerPosition, TimeoutText, OverheadText, Preload, FoscDiv4}},
        LayoutRow{
            "Timer6_asTimer2",
            6,
            {PrescalerPosition, PostscalerPosition, TimeoutText, OverheadText, Pr2Adjust, Preload}},
        LayoutRow{"Timer7_hasNoRecord", 7, {}}),
    [](const testing::TestParamInfo<LayoutRow>& info) { return std::string(info.param.name); });

TEST(TimerSettingsMemory, NeverWrittenSlotsAreEmptyAndReadAsNeutral) {
  const TimerSettingsMemory memory;
  EXPECT_TRUE(memory.IsEmpty(1, FoscDiv4));
  EXPECT_EQ(memory.Number(1, FoscDiv4), 0);
  EXPECT_EQ(memory.Text(1, TimeoutText), "");
}

TEST(TimerSettingsMemory, ClearedTextSlotsRestoreAsZeroText) {
  TimerSettingsMemory memory;
  memory.Clear();
  for (int timer = 0; timer < kTimerCount; ++timer) {
    EXPECT_EQ(memory.Text(timer, TimeoutText), "0") << timer;
    EXPECT_EQ(memory.Text(timer, OverheadText), "0") << timer;
    EXPECT_EQ(memory.Number(timer, Preload), 0) << timer;
    EXPECT_EQ(memory.Number(timer, PrescalerPosition), 0) << timer;
  }
}

TEST(TimerSettingsMemory, ClearLeavesTheFoscSlotsAsSaved) {
  TimerSettingsMemory memory;
  memory.Clear();
  EXPECT_TRUE(memory.IsEmpty(0, FoscDiv4));
  EXPECT_TRUE(memory.IsEmpty(3, FoscDiv4));
  memory.Write(1, FoscDiv4, 1L);
  memory.Write(1, Preload, 40000L);
  memory.Write(1, OverheadText, "12");
  memory.Clear();
  EXPECT_EQ(memory.Number(1, FoscDiv4), 1);
  EXPECT_EQ(memory.Number(1, Preload), 0);
  EXPECT_EQ(memory.Text(1, OverheadText), "0");
}

TEST(TimerSettingsMemory, RecordsAreKeptApart) {
  TimerSettingsMemory memory;
  memory.Clear();
  memory.Write(0, Preload, 108L);
  memory.Write(2, Preload, 99L);
  memory.Write(0, TimeoutText, "7");
  EXPECT_EQ(memory.Number(0, Preload), 108);
  EXPECT_EQ(memory.Number(2, Preload), 99);
  EXPECT_EQ(memory.Number(1, Preload), 0);
  EXPECT_EQ(memory.Text(0, TimeoutText), "7");
  EXPECT_EQ(memory.Text(3, TimeoutText), "0");
}

TEST(TimerSettingsMemory, SlotsARecordLacksAreIgnored) {
  TimerSettingsMemory memory;
  memory.Clear();
  memory.Write(2, FoscDiv4, 1L);     // Timer2 always counts at Fosc/4
  memory.Write(1, CounterMode, 1L);  // Timer1 is always 16-bit
  memory.Write(6, FoscDiv4, 1L);     // nor does Timer6
  memory.Write(7, Preload, 5L);      // there is no Timer7
  EXPECT_EQ(memory.Find(2, FoscDiv4), nullptr);
  EXPECT_EQ(memory.Find(6, FoscDiv4), nullptr);
  EXPECT_EQ(memory.Find(1, CounterMode), nullptr);
  EXPECT_EQ(memory.Number(7, Preload), 0);
  EXPECT_EQ(memory.Number(2, FoscDiv4), 0);
}

TEST(TimerSettingsMemory, TextSlotReadAsNumberTakesItsLeadingNumber) {
  TimerSettingsMemory memory;
  memory.Write(0, TimeoutText, "12");
  EXPECT_EQ(memory.Number(0, TimeoutText), 12);
  memory.Write(0, Preload, 65535L);
  EXPECT_EQ(memory.Text(0, Preload), "65535");
}

}  // namespace
}  // namespace tw::timers
