#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "SearchFixture.h"
#include "search/Search.h"

namespace tw::search {
namespace {

using testing_support::kTimer0x16;
using testing_support::kTimer0x8;
using testing_support::kTimer1;
using testing_support::kTimer2;
using testing_support::Machine;
using testing_support::PeriodInputs;

struct FoundCase {
  const char* name;
  Machine machine;
  double wantedNs;
  bool useScaler;
  int prescalerIndex;
  std::optional<int> postscalerIndex;
  long registerValue;
  bool clamped;
};

void PrintTo(const FoundCase& c, std::ostream* os) {
  *os << c.name;
}

class PeriodSearchFinds : public ::testing::TestWithParam<FoundCase> {};

TEST_P(PeriodSearchFinds, TheSettingsToApply) {
  const FoundCase& c = GetParam();
  const PeriodSearchResult r = SearchByPeriod(PeriodInputs(c.machine, c.wantedNs, c.useScaler));
  ASSERT_FALSE(r.failure.has_value()) << r.failure->text;
  EXPECT_FALSE(r.resetBox);
  EXPECT_EQ(r.prescalerIndex, c.prescalerIndex);
  EXPECT_EQ(r.postscalerIndex, c.postscalerIndex);
  EXPECT_EQ(r.registerValue, c.registerValue);
  EXPECT_EQ(r.clamped, c.clamped);
}

constexpr std::optional<int> kKept = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Search, PeriodSearchFinds,
    ::testing::Values(
        // 250 counts of 4 µs.
        FoundCase{
            "OneMsAt4MHzTakesOneToFour", {4e6, true, kTimer0x8}, 1e6, false, 2, kKept, 6, false},
        FoundCase{"ShortestPeriodIsOneCountAtOneToOne",
                  {4e6, true, kTimer0x8},
                  1000.0,
                  false,
                  0,
                  kKept,
                  255,
                  false},
        // A period equal to a full range goes to the next prescaler with half the count.
        FoundCase{"FullRangeAtOneToOneTakesOneToTwo",
                  {20e6, true, kTimer0x8},
                  51200.0,
                  false,
                  1,
                  kKept,
                  128,
                  false},
        FoundCase{"JustBelowFullRangeStaysAtOneToOne",
                  {20e6, true, kTimer0x8},
                  51199.0,
                  false,
                  0,
                  kKept,
                  0,
                  false},
        FoundCase{"OneNsBelowMaxTakesOneTo256",
                  {20e6, true, kTimer0x8},
                  13107199.0,
                  false,
                  8,
                  kKept,
                  0,
                  false},
        FoundCase{"HalfCountRoundsDownToEven",
                  {4e6, true, kTimer0x8},
                  2500.0,
                  false,
                  0,
                  kKept,
                  254,
                  false},
        FoundCase{
            "HalfCountRoundsUpToEven", {4e6, true, kTimer0x8}, 3500.0, false, 0, kKept, 252, false},
        FoundCase{"Timer0SixteenBitCountsFrom65536",
                  {4e6, true, kTimer0x16},
                  1e8,
                  false,
                  1,
                  kKept,
                  15536,
                  false},
        FoundCase{
            "Timer1CountsFrom65536", {4e6, true, kTimer1}, 1e8, false, 1, kKept, 15536, false},
        FoundCase{"Timer1LongestPeriodTakesOneToEight",
                  {4e6, true, kTimer1},
                  524287999.0,
                  false,
                  3,
                  kKept,
                  0,
                  false},
        // 51 200 ns x 16 is too short at 1:1; at 1:4 the first fitting postscaler is 1:5.
        FoundCase{"Timer2OneMsAt20MHz", {20e6, true, kTimer2}, 1e6, false, 1, 4, 250, false},
        // 255.99998 counts round to 256, one past PR2's maximum.
        FoundCase{"Timer2JustBelowMaxClampsPr2",
                  {20e6, true, kTimer2},
                  13107199.0,
                  false,
                  2,
                  15,
                  255,
                  true},
        // Within the full range at 1:1 the search stops before trying postscalers.
        FoundCase{"Timer2ShortPeriodKeepsSelectedPostscaler",
                  {20e6, true, kTimer2, 2, 1},
                  10000.0,
                  false,
                  0,
                  kKept,
                  25,
                  false},
        FoundCase{
            "Timer2HalfCountRoundsToEven", {4e6, true, kTimer2}, 2500.0, false, 0, kKept, 2, false},
        // Unforced this would be 1:4 and 6.
        FoundCase{"UseScalerKeepsSelectedPrescaler",
                  {4e6, true, kTimer0x8, 3},
                  1e6,
                  true,
                  3,
                  kKept,
                  131,
                  false},
        FoundCase{"UseScalerKeepsBothTimer2Scalers",
                  {20e6, true, kTimer2, 2, 2},
                  1e6,
                  true,
                  2,
                  kKept,
                  104,
                  false},
        FoundCase{"UseScalerCountTooLongClampsPreloadToZero",
                  {4e6, true, kTimer0x8},
                  1e6,
                  true,
                  0,
                  kKept,
                  0,
                  true},
        FoundCase{"UseScalerCountBelowOneClampsPreloadToMax",
                  {4e6, true, kTimer0x8, 8},
                  1000.0,
                  true,
                  8,
                  kKept,
                  255,
                  true},
        FoundCase{"UseScalerTimer2CountTooLongClampsPr2ToMax",
                  {4e6, true, kTimer2},
                  1e6,
                  true,
                  0,
                  kKept,
                  255,
                  true}),
    testing_support::CaseName());

struct RejectedCase {
  const char* name;
  Machine machine;
  double wantedNs;
  const char* message;
  bool resetBox;
};

void PrintTo(const RejectedCase& c, std::ostream* os) {
  *os << c.name;
}

class PeriodSearchRejects : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(PeriodSearchRejects, WithTheMessageAndNothingToApply) {
  const RejectedCase& c = GetParam();
  const PeriodSearchResult r = SearchByPeriod(PeriodInputs(c.machine, c.wantedNs, false));
  ASSERT_TRUE(r.failure.has_value());
  EXPECT_EQ(r.failure->text, c.message);
  EXPECT_EQ(r.failure->icon, MessageIcon::Critical);
  EXPECT_EQ(r.resetBox, c.resetBox);
  EXPECT_FALSE(r.postscalerIndex.has_value());
}

constexpr const char* kAboveMax =
    "Number input is higher than max. interrupt.\r\nUse 16-Bit or counter in loop!";
constexpr const char* kPastTheList = "Wrong input data !";

INSTANTIATE_TEST_SUITE_P(
    Search, PeriodSearchRejects,
    ::testing::Values(
        RejectedCase{
            "ExactlyMaxRunsPastTheList", {20e6, true, kTimer0x8}, 13107200.0, kPastTheList, false},
        RejectedCase{"Timer2ExactlyMaxRunsPastTheList",
                     {20e6, true, kTimer2},
                     13107200.0,
                     kPastTheList,
                     false},
        RejectedCase{"Timer1ExactlyMaxRunsPastTheList",
                     {4e6, true, kTimer1},
                     524288000.0,
                     kPastTheList,
                     false},
        RejectedCase{"AboveMax", {20e6, true, kTimer0x8}, 13107201.0, kAboveMax, true},
        RejectedCase{"Timer2AboveMax", {20e6, true, kTimer2}, 13107201.0, kAboveMax, true},
        RejectedCase{"BelowMinNamesTheMinimum",
                     {4e6, true, kTimer0x8},
                     500.0,
                     "Number input is lower than min. interrupt.\r\nUse min. 1000 ns or higher",
                     true},
        RejectedCase{"ZeroIsBelowMin",
                     {4e6, true, kTimer0x8},
                     0.0,
                     "Number input is lower than min. interrupt.\r\nUse min. 1000 ns or higher",
                     true},
        RejectedCase{"MinimumInFifteenDigits",
                     {12e6, false, kTimer0x8},
                     50.0,
                     "Number input is lower than min. interrupt.\r\n"
                     "Use min. 83.3333333333333 ns or higher",
                     true}),
    testing_support::CaseName());

TEST(PeriodSearch, TestsTheUpperLimitBeforeTheLowerOne) {
  PeriodSearchInputs in = PeriodInputs({4e6, true, kTimer0x8}, 700.0, false);
  in.limits.maxPeriodNs = 500.0;  // below the minimum, so 700 ns breaks both limits
  const PeriodSearchResult r = SearchByPeriod(in);
  ASSERT_TRUE(r.failure.has_value());
  EXPECT_EQ(r.failure->text, kAboveMax);
}

}  // namespace
}  // namespace tw::search
