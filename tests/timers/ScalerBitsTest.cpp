#include "timers/ScalerBits.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "timers/TimerCatalogue.h"

namespace tw::timers {
namespace {

struct BitsRow {
  const char* name;
  int timer;
  int position;
  const char* bits;
};

class PrescalerBitsTest : public testing::TestWithParam<BitsRow> {};

TEST_P(PrescalerBitsTest, ShowsTheSelectBits) {
  const BitsRow& row = GetParam();
  EXPECT_EQ(PrescalerBitsText(row.timer, row.position), row.bits);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PrescalerBitsTest,
    testing::Values(BitsRow{"Timer0_1to1_bypassedKeepsZeros", 0, 0, "000"},
                    BitsRow{"Timer0_1to2_firstRate", 0, 1, "000"},
                    BitsRow{"Timer0_1to4", 0, 2, "001"}, BitsRow{"Timer0_1to16", 0, 4, "011"},
                    BitsRow{"Timer0_1to256_lastRate", 0, 8, "111"},
                    BitsRow{"Timer1_1to1", 1, 0, "00"}, BitsRow{"Timer1_1to8", 1, 3, "11"},
                    BitsRow{"Timer2_1to4", 2, 1, "01"}, BitsRow{"Timer2_1to16", 2, 2, "10"},
                    BitsRow{"Timer3_1to2", 3, 1, "01"}, BitsRow{"Timer3_1to8", 3, 3, "11"},
                    BitsRow{"Timer1_nothingSelected", 1, -1, "00"},
                    BitsRow{"Timer4_1to16", 4, 2, "10"}, BitsRow{"Timer5_1to8", 5, 3, "11"},
                    BitsRow{"Timer7_hasNoBits", 7, 2, "000"}),
    [](const testing::TestParamInfo<BitsRow>& info) { return std::string(info.param.name); });

// Every rate of a list must select its own bit pattern, all of the same width: a wrong offset
// or width would give two ratios the same bits.
TEST(PrescalerBits, EachRateOfEveryListHasItsOwnCode) {
  for (int timer = 0; timer < kTimerCount; ++timer) {
    const TimerEntry& entry = *FindTimer(timer);
    const int first = entry.firstPrescalerBypasses ? 1 : 0;
    std::set<std::string> seen;
    for (int position = first; position < static_cast<int>(entry.prescalers.size()); ++position) {
      const std::string bits = PrescalerBitsText(timer, position);
      EXPECT_EQ(static_cast<int>(bits.size()), entry.prescalerBitsWidth)
          << "timer " << timer << " position " << position;
      EXPECT_TRUE(seen.insert(bits).second) << "timer " << timer << " repeats " << bits;
    }
  }
}

struct PostRow {
  const char* name;
  int position;
  const char* bits;
};

class PostscalerBitsTest : public testing::TestWithParam<PostRow> {};

TEST_P(PostscalerBitsTest, ShowsFourBitsOfThePosition) {
  EXPECT_EQ(PostscalerBitsText(GetParam().position), GetParam().bits);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PostscalerBitsTest,
    testing::Values(PostRow{"OneToOne", 0, "0000"}, PostRow{"OneToTwo", 1, "0001"},
                    PostRow{"OneToTen", 9, "1001"}, PostRow{"OneToSixteen", 15, "1111"},
                    PostRow{"NothingSelected", -1, "0000"}),
    [](const testing::TestParamInfo<PostRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::timers
