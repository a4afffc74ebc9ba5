#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "SearchFixture.h"
#include "chip/ChipModel.h"
#include "search/Candidates.h"
#include "search/Search.h"

namespace tw::search {
namespace {

using testing_support::kTimer0x16;
using testing_support::kTimer0x8;
using testing_support::kTimer1;
using testing_support::kTimer2;
using testing_support::Machine;
using testing_support::TimerShape;

CandidateInputs InputsFor(const Machine& m, WantedKind kind, double wanted) {
  CandidateInputs in;
  in.kind = kind;
  in.wanted = wanted;
  in.oscillatorHz = m.oscillatorHz;
  in.foscDiv4 = m.foscDiv4;
  in.prescalerListSize = m.timer.prescalerListSize;
  in.registerRange = m.timer.registerRange;
  in.sliderMax = m.timer.sliderMax;
  in.selectedPrescaler = m.prescaler;
  in.selectedPostscaler = m.postscaler;
  return in;
}

CandidateInputs PeriodAt(const Machine& m, double wantedNs) {
  return InputsFor(m, WantedKind::Period, wantedNs);
}

// The row of one scaler pair, wherever the sorting put it.
const Candidate& RowOf(const CandidateTable& table, int prescalerIndex, int postscalerIndex = 0) {
  for (const Candidate& row : table.rows) {
    if (row.prescalerIndex == prescalerIndex && row.postscalerIndex == postscalerIndex) {
      return row;
    }
  }
  ADD_FAILURE() << "no row for prescaler " << prescalerIndex << ", postscaler " << postscalerIndex;
  static const Candidate none;
  return none;
}

TEST(Candidates, Timer2OneMsAt20MHzHasTheSearchResultExactOnTop) {
  const CandidateTable table = ListCandidates(PeriodAt({20e6, true, kTimer2}, 1e6));
  ASSERT_EQ(table.rows.size(), 48u);
  EXPECT_TRUE(table.hasPostscaler);

  const Candidate& best = table.rows[0];
  EXPECT_EQ(ScalerText(best.prescalerRatio), "1:4");
  EXPECT_EQ(ScalerText(best.postscalerRatio), "1:5");
  EXPECT_EQ(best.prescalerIndex, 1);
  EXPECT_EQ(best.postscalerIndex, 4);
  EXPECT_EQ(best.registerValue, 250);
  EXPECT_TRUE(best.exact);
  EXPECT_FALSE(best.clamped);
  EXPECT_EQ(best.errorPercent, 0.0);
  EXPECT_EQ(best.errorPpm, 0.0);
  EXPECT_DOUBLE_EQ(best.periodNs, 1e6);
  EXPECT_DOUBLE_EQ(best.frequencyHz, 1000.0);
  EXPECT_DOUBLE_EQ(best.totalCount, 250.0);

  // The other exact pair at the same prescaler comes second: the smaller postscaler resolves
  // finer. Nothing else is exact (1 ms is 5000 instruction cycles).
  EXPECT_EQ(table.rows[1].postscalerRatio, 10);
  EXPECT_EQ(table.rows[1].registerValue, 125);
  EXPECT_TRUE(table.rows[1].exact);
  EXPECT_FALSE(table.rows[2].exact);

  EXPECT_EQ(table.searchRow, 0);
  EXPECT_TRUE(best.searchPick);
  EXPECT_EQ(table.searchRegisterValue, 250);
  EXPECT_FALSE(table.searchFailure.has_value());
}

TEST(Candidates, RowsGoFromSmallestErrorAndFinerResolutionWinsTies) {
  // 512 µs at 4 MHz with Fosc/4: every prescaler from 1:2 up reaches it exactly; 1:1 can count
  // at most 256 µs.
  const CandidateTable table = ListCandidates(PeriodAt({4e6, true, kTimer0x8}, 512000.0));
  ASSERT_EQ(table.rows.size(), 9u);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table.rows[i].prescalerRatio, 2 << i);
    EXPECT_TRUE(table.rows[i].exact);
    EXPECT_EQ(table.rows[i].registerValue, 256 - (256 >> i));
  }
  const Candidate& last = table.rows[8];
  EXPECT_EQ(last.prescalerRatio, 1);
  EXPECT_TRUE(last.clamped);
  EXPECT_EQ(last.registerValue, 0);
  EXPECT_DOUBLE_EQ(last.errorPercent, -50.0);

  // The search walks past 1:2, whose full range equals the wanted period, and stops at 1:4:
  // its pick need not be the top row.
  EXPECT_EQ(table.searchRow, 1);
  EXPECT_EQ(table.rows[1].prescalerRatio, 4);
  EXPECT_EQ(table.searchRegisterValue, table.rows[1].registerValue);
}

TEST(Candidates, ErrorsAreSignedAndSortedBySize) {
  // 300 µs at 4 MHz: 1:1 counts it exactly only with 300 counts, which 8 bits cannot hold.
  const CandidateTable table = ListCandidates(PeriodAt({4e6, true, kTimer0x8}, 300000.0));
  for (std::size_t i = 1; i < table.rows.size(); ++i) {
    EXPECT_LE(std::fabs(table.rows[i - 1].errorPercent), std::fabs(table.rows[i].errorPercent))
        << "row " << i;
  }
  const Candidate& atOne = RowOf(table, 0);
  EXPECT_TRUE(atOne.clamped);
  EXPECT_LT(atOne.errorPercent, 0.0);  // 256 µs: shorter than wanted
  EXPECT_NEAR(atOne.errorPpm, -146666.667, 1e-3);
  EXPECT_NEAR(atOne.errorPercent * 1e4, atOne.errorPpm, 1e-6);

  // 1:256 counts 256 µs per step: 1 count (256 µs) against 2 counts (512 µs), the nearer is 1.
  const Candidate& at256 = RowOf(table, 8);
  EXPECT_EQ(at256.registerValue, 255);
  EXPECT_DOUBLE_EQ(at256.periodNs, 256000.0);
}

TEST(Candidates, FrequencyErrorIsPositiveWhenHigher) {
  // 4 MHz, Fosc/4, Timer0 at 1:1: 3 kHz needs 333.3 counts, more than 8 bits hold; 1:2 gives
  // 166.67 counts, rounded to 167: a little below 3 kHz.
  const CandidateTable table =
      ListCandidates(InputsFor({4e6, true, kTimer0x8}, WantedKind::Frequency, 3000.0));
  const Candidate& atTwo = RowOf(table, 1);
  EXPECT_EQ(atTwo.registerValue, 256 - 167);
  EXPECT_LT(atTwo.errorPercent, 0.0);
  // 1:8: 41.67 counts, rounded to 42: again below; 1:64: 5.2 counts, 5: above.
  EXPECT_LT(RowOf(table, 3).errorPercent, 0.0);
  EXPECT_EQ(RowOf(table, 6).registerValue, 256 - 5);
  EXPECT_GT(RowOf(table, 6).errorPercent, 0.0);
  EXPECT_NEAR(RowOf(table, 6).frequencyHz, 1e6 / 64 / 5, 1e-9);
}

TEST(Candidates, FrequencyRowsTakeTheValueNearestInFrequency) {
  // At 1 MHz timer clock, 714 285.7 Hz needs 1.4 counts. Rounding the count gives 1 (1 MHz,
  // 40 % too high); 2 counts (500 kHz) are only 30 % too low. The frequency search itself
  // rounds the count and keeps the scalers in force.
  const double wanted = 1e6 / 1.4;
  const CandidateTable table =
      ListCandidates(InputsFor({4e6, true, kTimer2}, WantedKind::Frequency, wanted));
  const Candidate& atOne = RowOf(table, 0, 0);
  EXPECT_EQ(atOne.registerValue, 2);
  EXPECT_NEAR(atOne.errorPercent, -30.0, 1e-9);
  EXPECT_TRUE(atOne.searchPick);
  EXPECT_EQ(table.searchRegisterValue, 1);
}

TEST(Candidates, IsrCyclesComeOffTheRegisterValue) {
  // Ten overhead cycles counted into every interrupt: PR2 240 plus 10 gives the 250 counts of
  // 1 ms. The search's own value leaves the ISR cycles out (250); since the window's formula
  // has an exact value at the same scalers, SEARCH sets that one.
  CandidateInputs in = PeriodAt({20e6, true, kTimer2}, 1e6);
  in.isrOverhead = 6;
  in.isrTimeout = 4;
  const CandidateTable table = ListCandidates(in);
  const Candidate& best = table.rows[0];
  EXPECT_EQ(best.prescalerRatio, 4);
  EXPECT_EQ(best.postscalerRatio, 5);
  EXPECT_EQ(best.registerValue, 240);
  EXPECT_TRUE(best.exact);
  EXPECT_DOUBLE_EQ(best.totalCount, 250.0);
  EXPECT_EQ(table.searchRow, 0);
  EXPECT_EQ(table.searchRegisterValue, 240);
}

struct AdjustCase {
  const char* name;
  Machine machine;
  double wantedNs;
  bool tmr0Adjust;
  bool pr2Adjust;
  int prescalerIndex;
  int postscalerIndex;
  long registerValue;
  bool exact;
  bool clamped;
  double totalCount;
};

void PrintTo(const AdjustCase& c, std::ostream* os) {
  *os << c.name;
}

class CandidatesWithAdjustment : public ::testing::TestWithParam<AdjustCase> {};

TEST_P(CandidatesWithAdjustment, CountTheAdjustedRegister) {
  const AdjustCase& c = GetParam();
  CandidateInputs in = PeriodAt(c.machine, c.wantedNs);
  in.tmr0Adjust = c.tmr0Adjust;
  in.pr2Adjust = c.pr2Adjust;
  const CandidateTable table = ListCandidates(in);
  const Candidate& row = RowOf(table, c.prescalerIndex, c.postscalerIndex);
  EXPECT_EQ(row.registerValue, c.registerValue);
  EXPECT_EQ(row.exact, c.exact);
  EXPECT_EQ(row.clamped, c.clamped);
  EXPECT_DOUBLE_EQ(row.totalCount, c.totalCount);
}

INSTANTIATE_TEST_SUITE_P(
    Search, CandidatesWithAdjustment,
    ::testing::Values(
        // 250 counts of 4 µs: the preload 6 plus the two cycles taken off by the adjustment.
        AdjustCase{"Tmr0AdjustAddsTwoToThePreload",
                   {4e6, true, kTimer0x8},
                   1e6,
                   true,
                   false,
                   2,
                   0,
                   8,
                   true,
                   false,
                   250.0},
        // Longer than 1:1 can count: the lowest preload that keeps the adjustment is 2, which
        // counts the whole register.
        AdjustCase{"Tmr0AdjustStopsAtTwo",
                   {4e6, true, kTimer0x8},
                   1e6,
                   true,
                   false,
                   0,
                   0,
                   2,
                   false,
                   true,
                   256.0},
        // Just one count past the full range: the count of preload 2 is the nearest there is.
        AdjustCase{"Tmr0AdjustFullRangeIsExactAtTwo",
                   {4e6, true, kTimer0x8},
                   256000.0,
                   true,
                   false,
                   0,
                   0,
                   2,
                   true,
                   false,
                   256.0},
        // 100 counts of 1 µs: PR2 99 and the one count the adjustment adds.
        AdjustCase{"Pr2AdjustTakesOneOffTheMatchValue",
                   {4e6, true, kTimer2},
                   100000.0,
                   false,
                   true,
                   0,
                   0,
                   99,
                   true,
                   false,
                   100.0},
        // One count is the shortest Timer2 can do, and with the adjustment that is already 2.
        AdjustCase{"Pr2AdjustShortestIsTwoCounts",
                   {4e6, true, kTimer2},
                   1000.0,
                   false,
                   true,
                   0,
                   0,
                   0,
                   false,
                   false,
                   2.0},
        // The adjustment box of Timer0 does nothing to Timer2, and PR2 Adjust nothing to Timer1.
        AdjustCase{"Tmr0AdjustLeavesTimer2Alone",
                   {4e6, true, kTimer2},
                   100000.0,
                   true,
                   false,
                   0,
                   0,
                   100,
                   true,
                   false,
                   100.0},
        AdjustCase{"Pr2AdjustLeavesTimer1Alone",
                   {4e6, true, kTimer1},
                   1e6,
                   false,
                   true,
                   0,
                   0,
                   65536 - 1000,
                   true,
                   false,
                   1000.0}),
    testing_support::CaseName());

TEST(Candidates, OutOfEveryRangeTooLongGivesClampedRowsAndTheSearchRefuses) {
  // 100 ms is beyond 65.536 ms, the longest period of 8-bit Timer0 at 4 MHz with Fosc/4.
  const CandidateTable table = ListCandidates(PeriodAt({4e6, true, kTimer0x8}, 1e8));
  ASSERT_EQ(table.rows.size(), 9u);
  for (const Candidate& row : table.rows) {
    SCOPED_TRACE(row.prescalerRatio);
    EXPECT_TRUE(row.clamped);
    EXPECT_FALSE(row.exact);
    EXPECT_EQ(row.registerValue, 0);
    EXPECT_LT(row.errorPercent, 0.0);
    EXPECT_DOUBLE_EQ(row.periodNs, 256.0 * 1000.0 * row.prescalerRatio);
  }
  const Candidate& best = table.rows[0];
  EXPECT_EQ(best.prescalerRatio, 256);
  EXPECT_NEAR(best.errorPercent, -34.464, 1e-9);
  EXPECT_NEAR(best.errorPpm, -344640.0, 1e-6);

  EXPECT_EQ(table.searchRow, -1);
  ASSERT_TRUE(table.searchFailure.has_value());
  EXPECT_EQ(table.searchFailure->text,
            "Number input is higher than max. interrupt.\r\nUse 16-Bit or counter in loop!");
}

TEST(Candidates, OutOfEveryRangeTooShortGivesOneCountRows) {
  // 500 ns is half of one count at 4 MHz with Fosc/4: every prescaler gives its one count.
  const CandidateTable table = ListCandidates(PeriodAt({4e6, true, kTimer1}, 500.0));
  ASSERT_EQ(table.rows.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const Candidate& row = table.rows[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(row.prescalerRatio, 1 << i);
    EXPECT_TRUE(row.clamped);
    EXPECT_EQ(row.registerValue, 65535);
    EXPECT_DOUBLE_EQ(row.errorPercent, 100.0 * (2 * row.prescalerRatio - 1));
  }
  EXPECT_EQ(table.searchRow, -1);
  ASSERT_TRUE(table.searchFailure.has_value());
  EXPECT_EQ(table.searchFailure->text,
            "Number input is lower than min. interrupt.\r\nUse min. 1000 ns or higher");
}

TEST(Candidates, Timer2TooLongClampsEveryPairAtTheTop) {
  // 20 ms at 20 MHz: PR2 255 with 1:16 x 1:16 counts only 13.1 ms.
  const CandidateTable table = ListCandidates(PeriodAt({20e6, true, kTimer2}, 2e7));
  for (const Candidate& row : table.rows) {
    EXPECT_TRUE(row.clamped);
    EXPECT_EQ(row.registerValue, 255);
  }
  EXPECT_EQ(table.rows[0].prescalerRatio, 16);
  EXPECT_EQ(table.rows[0].postscalerRatio, 16);
  EXPECT_DOUBLE_EQ(table.rows[0].periodNs, 255 * 16 * 16 * 200.0);
}

TEST(Candidates, NothingWantedGivesNoRows) {
  const CandidateTable table = ListCandidates(PeriodAt({4e6, true, kTimer0x8}, 0.0));
  EXPECT_TRUE(table.rows.empty());
  EXPECT_EQ(table.searchRow, -1);
  EXPECT_TRUE(table.searchFailure.has_value());
}

// The mark sits on the scalers SearchByPeriod chooses, and without ISR cycles and adjustments
// that row's value is the search's too, so applying it reproduces the search.
struct MarkCase {
  const char* name;
  Machine machine;
  double wantedNs;
  bool useScaler;
};

void PrintTo(const MarkCase& c, std::ostream* os) {
  *os << c.name;
}

class CandidatesMark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(CandidatesMark, AgreesWithSearchByPeriod) {
  const MarkCase& c = GetParam();
  CandidateInputs in = PeriodAt(c.machine, c.wantedNs);
  in.useScaler = c.useScaler;
  const CandidateTable table = ListCandidates(in);
  const PeriodSearchResult found =
      SearchByPeriod(testing_support::PeriodInputs(c.machine, c.wantedNs, c.useScaler));
  ASSERT_FALSE(found.failure.has_value());
  ASSERT_GE(table.searchRow, 0);

  const Candidate& marked = table.rows[static_cast<std::size_t>(table.searchRow)];
  EXPECT_TRUE(marked.searchPick);
  EXPECT_EQ(marked.prescalerIndex, found.prescalerIndex);
  const int expectedPost = c.machine.timer.prescalerListSize == kTimer2PrescalerEntries
                               ? found.postscalerIndex.value_or(c.machine.postscaler)
                               : 0;
  EXPECT_EQ(marked.postscalerIndex, expectedPost);
  EXPECT_EQ(marked.registerValue, found.registerValue);
  EXPECT_EQ(table.searchRegisterValue, found.registerValue);
  EXPECT_EQ(table.searchClamped, found.clamped);
  int marks = 0;
  for (const Candidate& row : table.rows) {
    marks += row.searchPick ? 1 : 0;
  }
  EXPECT_EQ(marks, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Search, CandidatesMark,
    ::testing::Values(MarkCase{"Timer0OneMs", {4e6, true, kTimer0x8}, 1e6, false},
                      MarkCase{"Timer0FullRangeGoesOn", {20e6, true, kTimer0x8}, 51200.0, false},
                      MarkCase{"Timer0OddPeriod", {20e6, true, kTimer0x8}, 777777.0, false},
                      MarkCase{"Timer0SixteenBit", {4e6, true, kTimer0x16}, 1e8, false},
                      MarkCase{"Timer0WithoutFoscDiv4", {8e6, false, kTimer0x8}, 123456.0, false},
                      MarkCase{"Timer1", {4e6, true, kTimer1}, 3e8, false},
                      MarkCase{"Timer2OneMs", {20e6, true, kTimer2}, 1e6, false},
                      MarkCase{
                          "Timer2ShortKeepsPostscaler", {20e6, true, kTimer2, 2, 1}, 1e4, false},
                      MarkCase{"Timer2JustBelowMax", {20e6, true, kTimer2}, 13107199.0, false},
                      MarkCase{"UseScalerTimer0", {4e6, true, kTimer0x8, 3}, 1e6, true},
                      MarkCase{"UseScalerTimer2", {20e6, true, kTimer2, 2, 2}, 1e6, true}),
    testing_support::CaseName());

TEST(Candidates, FrequencyMarkStaysOnTheScalersInForce) {
  // Timer0 at 1:4 and 1 kHz: the frequency search keeps 1:4 and sets 6; so does its row.
  Machine m{4e6, true, kTimer0x8, 2};
  const CandidateTable table = ListCandidates(InputsFor(m, WantedKind::Frequency, 1000.0));
  const FrequencySearchResult found =
      SearchByFrequency(testing_support::FrequencyInputs(m, 1000.0));
  ASSERT_GE(table.searchRow, 0);
  const Candidate& marked = table.rows[static_cast<std::size_t>(table.searchRow)];
  EXPECT_EQ(marked.prescalerIndex, 2);
  EXPECT_EQ(marked.registerValue, found.registerValue);
  EXPECT_EQ(marked.registerValue, 6);
  EXPECT_TRUE(marked.exact);
  // 1:8 reaches 1 kHz exactly as well (125 counts); 1:4 resolves finer, so it comes first.
  EXPECT_EQ(table.searchRow, 0);
  EXPECT_EQ(table.rows[1].prescalerRatio, 8);
  EXPECT_EQ(table.rows[1].registerValue, 256 - 125);
  EXPECT_TRUE(table.rows[1].exact);
  EXPECT_FALSE(table.rows[2].exact);
}

TEST(Candidates, FrequencyOutsideTheLimitsLeavesNoMark) {
  // The highest frequency is one count per interrupt at the scalers in force (1 MHz at 1:1).
  const CandidateTable table =
      ListCandidates(InputsFor({4e6, true, kTimer0x8}, WantedKind::Frequency, 2e6));
  EXPECT_EQ(table.searchRow, -1);
  ASSERT_TRUE(table.searchFailure.has_value());
  EXPECT_EQ(table.searchFailure->text,
            "Number input is higher than max. frequency.\r\nUse 16-Bit, counter in loop or "
            "change scaler!");
  for (const Candidate& row : table.rows) {
    EXPECT_TRUE(row.clamped);
    EXPECT_GT(row.errorPercent, -100.0);
    EXPECT_LT(row.errorPercent, 0.0);
  }
}

// ---- the chip's columns and the ranking by the chip ----

// The inputs with the timer number the chip model needs (the shapes only tell the lists apart).
CandidateInputs OnChip(CandidateInputs in, int timer, bool rank) {
  in.timer = timer;
  in.rankByChip = rank;
  return in;
}

TEST(CandidatesOnTheChip, EveryRowCarriesTheChipsPeriodAndError) {
  const CandidateTable table =
      ListCandidates(OnChip(PeriodAt({20e6, true, kTimer2}, 1e6), 2, false));
  const Candidate& best = RowOf(table, 1, 4);  // 1:4, 1:5, PR2 250: the chip counts 251
  EXPECT_EQ(best.registerValue, 250);
  ASSERT_TRUE(best.chipPeriodNs.has_value());
  EXPECT_DOUBLE_EQ(*best.chipPeriodNs, 251 * 4 * 5 * 200.0);
  EXPECT_NEAR(*best.chipErrorPercent, 0.4, 1e-9);
  EXPECT_FALSE(table.rankedByChip);
  for (const Candidate& row : table.rows) {
    EXPECT_TRUE(row.chipPeriodNs.has_value()) << row.prescalerRatio << " " << row.postscalerRatio;
  }
}

TEST(CandidatesOnTheChip, RankingByTheChipChoosesTheValueTheChipNeeds) {
  const struct {
    const char* name;
    CandidateInputs in;
    int prescalerIndex, postscalerIndex;
    long registerValue;
    double chipErrorPercent;  // of that row
    bool clamped;
  } cases[] = {
      // Timer2 counts PR2 + 1: 250 counts of 20 cycles are PR2 = 249.
      {"Timer2 1 ms at 20 MHz", OnChip(PeriodAt({20e6, true, kTimer2}, 1e6), 2, true), 1, 4, 249, 0,
       false},
      {"Timer2 1 kHz at 20 MHz",
       OnChip(InputsFor({20e6, true, kTimer2}, WantedKind::Frequency, 1000), 2, true), 1, 4, 249, 0,
       false},
      // The reload clears the 1:4 prescaler: the chip makes 997, 1001 or 1005 cycles, never
      // 1000, and 1001 (preload 6) is the nearest.
      {"Timer0 1 ms at 4 MHz, 1:4", OnChip(PeriodAt({4e6, true, kTimer0x8}, 1e6), 0, true), 2, 0, 6,
       0.1, false},
      // 100 ms is beyond Timer0 at 4 MHz: every row stops at the longest the chip makes.
      {"Timer0 beyond its range", OnChip(PeriodAt({4e6, true, kTimer0x8}, 1e8), 0, true), 8, 0, 0,
       (65545.0 * 1000 / 1e8 - 1) * 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CandidateTable table = ListCandidates(c.in);
    EXPECT_TRUE(table.rankedByChip);
    const Candidate& row = RowOf(table, c.prescalerIndex, c.postscalerIndex);
    EXPECT_EQ(row.registerValue, c.registerValue);
    ASSERT_TRUE(row.chipErrorPercent.has_value());
    EXPECT_NEAR(*row.chipErrorPercent, c.chipErrorPercent, 1e-9);
    EXPECT_EQ(row.clamped, c.clamped);
    // The window's own columns are those of the value chosen.
    const CandidateTable byWindow = ListCandidates(OnChip(c.in, c.in.timer, false));
    const Candidate& windowRow = RowOf(byWindow, c.prescalerIndex, c.postscalerIndex);
    if (windowRow.registerValue == row.registerValue) {
      EXPECT_DOUBLE_EQ(windowRow.periodNs, row.periodNs);
    }
    // Sorted by the chip's error.
    for (std::size_t i = 1; i < table.rows.size(); ++i) {
      EXPECT_LE(std::fabs(table.rows[i - 1].chipErrorPercent.value_or(INFINITY)),
                std::fabs(table.rows[i].chipErrorPercent.value_or(INFINITY)));
    }
  }
}

TEST(CandidatesOnTheChip, NoValueOfARowComesNearerOnTheChip) {
  // The bisection against every value of every row, for Timer2 (PR2 = 0 switches it off) and
  // Timer0 (the reload's latency), with ISR cycles that lengthen nothing on the chip.
  const struct {
    const char* name;
    CandidateInputs in;
  } cases[] = {
      {"Timer2", OnChip(PeriodAt({8e6, true, kTimer2}, 123456), 2, true)},
      {"Timer0", OnChip(PeriodAt({4e6, true, kTimer0x8}, 777777), 0, true)},
      {"Timer0 with ISR cycles",
       [] {
         CandidateInputs in = OnChip(PeriodAt({4e6, true, kTimer0x8}, 50000), 0, true);
         in.isrOverhead = 20;
         return in;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CandidateTable table = ListCandidates(c.in);
    for (const Candidate& row : table.rows) {
      double nearest = INFINITY;
      for (long v = 0; v <= c.in.sliderMax; ++v) {
        core::CalculatorInputs calc;
        calc.series = c.in.series;
        calc.CurrentTimer = c.in.timer;
        calc.CounterMode = c.in.registerRange > 256 ? 1 : 0;
        calc.OscillatorHz = c.in.oscillatorHz;
        calc.FoscDiv4 = c.in.foscDiv4;
        calc.PrescalerRatio = row.prescalerRatio;
        calc.PostscalerRatio = row.postscalerRatio;
        calc.Preload = v;
        calc.IsrOverhead = c.in.isrOverhead;
        const chip::ChipResult chip = chip::ModelChip(calc);
        if (chip.periodNs) {
          nearest = std::min(nearest, std::fabs(*chip.periodNs / c.in.wanted - 1) * 100);
        }
      }
      ASSERT_TRUE(row.chipErrorPercent.has_value()) << row.prescalerRatio;
      EXPECT_NEAR(std::fabs(*row.chipErrorPercent), nearest, 1e-9)
          << "1:" << row.prescalerRatio << " 1:" << row.postscalerRatio << " at "
          << row.registerValue;
    }
  }
}

}  // namespace
}  // namespace tw::search
