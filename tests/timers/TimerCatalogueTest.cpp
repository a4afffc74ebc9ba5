#include "timers/TimerCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw::timers {
namespace {

std::vector<std::string> Ratios(std::span<const std::string_view> list) {
  return {list.begin(), list.end()};
}

struct CatalogueRow {
  const char* name;
  int timer;
  CounterWidth width;
  bool mode8Enabled;
  bool mode16Enabled;
  std::vector<std::string> prescalers;
  bool postscaler;
  AdjustBox adjust;
  FoscRule fosc;
  SeriesRule series;
  std::string preloadCaption;
  std::string countsCaption;
};

class TimerCatalogueTest : public testing::TestWithParam<CatalogueRow> {};

TEST_P(TimerCatalogueTest, EntryOffersWhatTheTimerHas) {
  const CatalogueRow& row = GetParam();
  const TimerEntry* entry = FindTimer(row.timer);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->width, row.width);
  EXPECT_EQ(entry->mode8Enabled, row.mode8Enabled);
  EXPECT_EQ(entry->mode16Enabled, row.mode16Enabled);
  EXPECT_EQ(Ratios(entry->prescalers), row.prescalers);
  EXPECT_EQ(entry->postscaler, row.postscaler);
  EXPECT_EQ(entry->adjust, row.adjust);
  EXPECT_EQ(entry->fosc, row.fosc);
  EXPECT_EQ(entry->series, row.series);
  EXPECT_EQ(PreloadCaption(row.timer), row.preloadCaption);
  EXPECT_EQ(CountsCaption(row.timer), row.countsCaption);
}

INSTANTIATE_TEST_SUITE_P(
    Timers, TimerCatalogueTest,
    testing::Values(CatalogueRow{"Timer0_switchesWidthAndHasTmr0Adjust",
                                 0,
                                 CounterWidth::Selectable,
                                 true,
                                 true,
                                 {"1:1", "1:2", "1:4", "1:8", "1:16", "1:32", "1:64", "1:128",
                                  "1:256"},
                                 false,
                                 AdjustBox::Tmr0,
                                 FoscRule::Remembered,
                                 SeriesRule::Unchanged,
                                 "TMR0 Preload",
                                 "Cycles to interrupt:"},
                    CatalogueRow{"Timer1_fixed16BitFourRatios",
                                 1,
                                 CounterWidth::Fixed16,
                                 false,
                                 true,
                                 {"1:1", "1:2", "1:4", "1:8"},
                                 false,
                                 AdjustBox::None,
                                 FoscRule::Remembered,
                                 SeriesRule::Unchanged,
                                 "TMR1 Preload",
                                 "Cycles to interrupt:"},
                    CatalogueRow{"Timer2_matchTimerWithPostscalerAndForcedFosc",
                                 2,
                                 CounterWidth::Fixed8,
                                 true,
                                 false,
                                 {"1:1", "1:4", "1:16"},
                                 true,
                                 AdjustBox::Pr2,
                                 FoscRule::ForcedOn,
                                 SeriesRule::Unchanged,
                                 "PR2",
                                 "Counts to TMR2 Reset:"},
                    CatalogueRow{"Timer3_onlyOnPic18",
                                 3,
                                 CounterWidth::Fixed16,
                                 false,
                                 true,
                                 {"1:1", "1:2", "1:4", "1:8"},
                                 false,
                                 AdjustBox::None,
                                 FoscRule::Remembered,
                                 SeriesRule::Pic18,
                                 "TMR3 Preload",
                                 "Cycles to interrupt:"}),
    [](const testing::TestParamInfo<CatalogueRow>& info) { return std::string(info.param.name); });

TEST(TimerCatalogue, HiddenTimersHaveNoEntry) {
  EXPECT_EQ(FindTimer(-1), nullptr);
  EXPECT_EQ(FindTimer(4), nullptr);
  EXPECT_EQ(FindTimer(5), nullptr);
  EXPECT_EQ(PreloadCaption(4), "TMR4 Preload");
  EXPECT_EQ(CountsCaption(5), "Cycles to interrupt:");
}

TEST(TimerCatalogue, PostscalerListRunsFromOneToSixteen) {
  ASSERT_EQ(kPostscalerRatios.size(), 16u);
  for (std::size_t i = 0; i < kPostscalerRatios.size(); ++i) {
    EXPECT_EQ(kPostscalerRatios[i], "1:" + std::to_string(i + 1));
  }
}

// The ratio read back from an entry's text by its length (3, 4 or 5 characters give 1, 2 or 3
// digits) must work for every entry, so no entry may be longer than "1:256".
TEST(TimerCatalogue, EveryRatioTextIsOneColonN) {
  for (int timer = 0; timer < kTimerCount; ++timer) {
    for (std::string_view ratio : FindTimer(timer)->prescalers) {
      EXPECT_EQ(ratio.substr(0, 2), "1:") << ratio;
      EXPECT_GE(ratio.size(), 3u) << ratio;
      EXPECT_LE(ratio.size(), 5u) << ratio;
    }
  }
}

}  // namespace
}  // namespace tw::timers
