#include "search/SearchLimits.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "SearchFixture.h"

namespace tw::search {
namespace {

using testing_support::Machine;

struct LimitsCase {
  const char* name;
  Machine machine;
  SearchLimits expected;
};

void PrintTo(const LimitsCase& c, std::ostream* os) {
  *os << c.name;
}

class LimitsTest : public ::testing::TestWithParam<LimitsCase> {};

TEST_P(LimitsTest, MatchTheTimerAndOscillator) {
  const LimitsCase& c = GetParam();
  const SearchLimits limits = testing_support::LimitsFor(c.machine);
  EXPECT_DOUBLE_EQ(limits.minPeriodNs, c.expected.minPeriodNs);
  EXPECT_DOUBLE_EQ(limits.fullRangePeriodNs, c.expected.fullRangePeriodNs);
  EXPECT_DOUBLE_EQ(limits.maxPeriodNs, c.expected.maxPeriodNs);
  EXPECT_DOUBLE_EQ(limits.minFrequencyHz, c.expected.minFrequencyHz);
  EXPECT_DOUBLE_EQ(limits.maxFrequencyHz, c.expected.maxFrequencyHz);
}

using testing_support::kTimer0x16;
using testing_support::kTimer0x8;
using testing_support::kTimer1;
using testing_support::kTimer2;

// Expected: min period, full range at 1:1, max period (ns); min and max frequency (Hz).
INSTANTIATE_TEST_SUITE_P(
    Search, LimitsTest,
    ::testing::Values(LimitsCase{"Timer0_8bit_4MHz_Fosc4",
                                 {4e6, true, kTimer0x8},
                                 {1000.0, 256000.0, 65536000.0, 15.2587890625, 1e6}},
                      LimitsCase{"Timer0_8bit_4MHz_WithoutFosc4",
                                 {4e6, false, kTimer0x8},
                                 {250.0, 64000.0, 16384000.0, 61.03515625, 4e6}},
                      LimitsCase{"Timer0_8bit_20MHz_Fosc4",
                                 {20e6, true, kTimer0x8},
                                 {200.0, 51200.0, 13107200.0, 76.2939453125, 5e6}},
                      LimitsCase{"Timer0_16bit_RangeFollowsTheMode",
                                 {4e6, true, kTimer0x16},
                                 {1000.0, 65536000.0, 16777216000.0, 1e6 / 65536.0 / 256.0, 1e6}},
                      LimitsCase{"Timer1_AlwaysSixteenBitsAndAtMostOneToEight",
                                 {4e6, true, kTimer1, 3},
                                 {1000.0, 65536000.0, 524288000.0, 15.2587890625, 125000.0}},
                      LimitsCase{"Timer2_MaxFrequencyFollowsBothScalers",
                                 {4e6, true, kTimer2, 1, 4},
                                 {1000.0, 256000.0, 65536000.0, 488.28125, 50000.0}},
                      LimitsCase{"Timer0_8bit_MaxFrequencyFollowsThePrescaler",
                                 {4e6, true, kTimer0x8, 2},
                                 {1000.0, 256000.0, 65536000.0, 15.2587890625, 250000.0}}),
    testing_support::CaseName());

}  // namespace
}  // namespace tw::search
