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

// Timer4 and Timer6 are Timer2 under another number, Timer5 is Timer1: the same entry but for the
// digit of their captions. (They come only with a device, which has chosen the series.)
TEST(TimerCatalogue, TheDevicesTimer4To6AreTheirTwinsUnderTheirOwnNumber) {
  const struct {
    int timer, twin;
    const char* preloadCaption;
    const char* countsCaption;
  } rows[] = {{4, 2, "PR4", "Counts to TMR4 Reset:"},
              {5, 1, "TMR5 Preload", "Cycles to interrupt:"},
              {6, 2, "PR6", "Counts to TMR6 Reset:"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.timer);
    const TimerEntry* entry = FindTimer(row.timer);
    ASSERT_NE(entry, nullptr);
    const TimerEntry& same = *FindTimer(row.twin);
    EXPECT_EQ(entry->width, same.width);
    EXPECT_EQ(entry->mode8Enabled, same.mode8Enabled);
    EXPECT_EQ(entry->mode16Enabled, same.mode16Enabled);
    EXPECT_EQ(Ratios(entry->prescalers), Ratios(same.prescalers));
    EXPECT_EQ(entry->prescalerBitsWidth, same.prescalerBitsWidth);
    EXPECT_EQ(entry->postscaler, same.postscaler);
    EXPECT_EQ(entry->adjust, same.adjust);
    EXPECT_EQ(entry->fosc, same.fosc);
    EXPECT_EQ(entry->series, SeriesRule::Unchanged);
    EXPECT_EQ(entry->countsToMatch, same.countsToMatch);
    EXPECT_EQ(PreloadCaption(row.timer), row.preloadCaption);
    EXPECT_EQ(CountsCaption(row.timer), row.countsCaption);
  }
}

TEST(TimerCatalogue, IndexesBeyondTheTimersHaveNoEntry) {
  EXPECT_EQ(FindTimer(-1), nullptr);
  EXPECT_EQ(FindTimer(7), nullptr);
  EXPECT_EQ(PreloadCaption(7), "TMR7 Preload");
  EXPECT_EQ(CountsCaption(7), "Cycles to interrupt:");
}

// Timer2 keeps its texts to the byte; the other match timers name themselves and their register.
TEST(TimerCatalogue, MatchAdjustTextsNameTheMatchTimer) {
  EXPECT_EQ(MatchAdjustCaption(2), "PR2 Adjust");
  EXPECT_EQ(MatchAdjustNote(2),
            "NOTE: When Timer2 match PR2 then you loss 1 cycle for Timer2 reset. Add here 1 cycle "
            "for time compensation.");
  EXPECT_EQ(MatchAdjustCaption(4), "PR4 Adjust");
  EXPECT_EQ(MatchAdjustNote(6),
            "NOTE: When Timer6 match PR6 then you loss 1 cycle for Timer6 reset. Add here 1 cycle "
            "for time compensation.");
  EXPECT_EQ(MatchAdjustToolTip(4),
            "Tick to count the one cycle Timer4 loses at each reset into the period.");
  // A timer without the box leaves Timer2's texts as they are.
  EXPECT_EQ(MatchAdjustCaption(5), "PR2 Adjust");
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
