#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "SearchFixture.h"
#include "search/Search.h"

namespace tw::search {
namespace {

using testing_support::FrequencyInputs;
using testing_support::kTimer0x8;
using testing_support::kTimer1;
using testing_support::kTimer2;
using testing_support::Machine;

struct FoundCase {
  const char* name;
  Machine machine;
  double wantedHz;
  long registerValue;
  bool clamped;
};

void PrintTo(const FoundCase& c, std::ostream* os) {
  *os << c.name;
}

class FrequencySearchFinds : public ::testing::TestWithParam<FoundCase> {};

TEST_P(FrequencySearchFinds, ThePreloadAtTheScalersInForce) {
  const FoundCase& c = GetParam();
  const FrequencySearchResult r = SearchByFrequency(FrequencyInputs(c.machine, c.wantedHz));
  ASSERT_FALSE(r.failure.has_value()) << r.failure->text;
  EXPECT_FALSE(r.resetBox);
  EXPECT_EQ(r.registerValue, c.registerValue);
  EXPECT_EQ(r.clamped, c.clamped);
}

INSTANTIATE_TEST_SUITE_P(
    Search, FrequencySearchFinds,
    ::testing::Values(
        FoundCase{"OneKHzAtOneToFour", {4e6, true, kTimer0x8, 2}, 1000.0, 6, false},
        FoundCase{"HighestFrequencyIsOneCount", {4e6, true, kTimer0x8}, 1e6, 255, false},
        FoundCase{"LowestFrequencyAtOneTo256", {4e6, true, kTimer0x8, 8}, 15.2587890625, 0, false},
        // 2.5 counts: 256 - 2.5 = 253.5 goes to the even 254.
        FoundCase{"HalfCountRoundsToEven", {4e6, true, kTimer0x8}, 400000.0, 254, false},
        FoundCase{"Timer1CountsFrom65536", {4e6, true, kTimer1, 3}, 20.0, 59286, false},
        FoundCase{"Timer2CountsPr2", {4e6, true, kTimer2}, 10000.0, 100, false},
        FoundCase{"Timer2UsesThePostscalerInForce", {4e6, true, kTimer2, 0, 4}, 2000.0, 100, false},
        FoundCase{
            "Timer2LowestFrequencyAtOneToSixteen", {4e6, true, kTimer2, 2}, 488.28125, 128, false},
        // The lowest frequency assumes the largest prescaler; at 1:1 the count overflows.
        FoundCase{"CountTooLongForTheScalersClampsToZero", {4e6, true, kTimer0x8}, 100.0, 0, true},
        FoundCase{"Timer2CountTooLongClampsToMax", {4e6, true, kTimer2}, 500.0, 255, true}),
    testing_support::CaseName());

struct RejectedCase {
  const char* name;
  Machine machine;
  double wantedHz;
  const char* message;
};

void PrintTo(const RejectedCase& c, std::ostream* os) {
  *os << c.name;
}

class FrequencySearchRejects : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(FrequencySearchRejects, AndResetsTheBox) {
  const RejectedCase& c = GetParam();
  const FrequencySearchResult r = SearchByFrequency(FrequencyInputs(c.machine, c.wantedHz));
  ASSERT_TRUE(r.failure.has_value());
  EXPECT_EQ(r.failure->text, c.message);
  EXPECT_EQ(r.failure->icon, MessageIcon::Critical);
  EXPECT_TRUE(r.resetBox);
}

constexpr const char* kAboveMax =
    "Number input is higher than max. frequency.\r\n"
    "Use 16-Bit, counter in loop or change scaler!";

INSTANTIATE_TEST_SUITE_P(
    Search, FrequencySearchRejects,
    ::testing::Values(
        RejectedCase{"AboveOneCountPerInterrupt", {4e6, true, kTimer0x8}, 1000001.0, kAboveMax},
        // At 1:4 the timer clock is 250 kHz, whatever Fosc/4 alone would allow.
        RejectedCase{
            "AboveMaxAtTheSelectedPrescaler", {4e6, true, kTimer0x8, 2}, 300000.0, kAboveMax},
        RejectedCase{"BelowMinNamesTheMinimum",
                     {4e6, true, kTimer0x8},
                     15.0,
                     "Number input is lower than min. frequency.\r\n"
                     "Use min. 15.2587890625 Hz or higher"},
        RejectedCase{"Timer2BelowMin",
                     {4e6, true, kTimer2},
                     488.0,
                     "Number input is lower than min. frequency.\r\n"
                     "Use min. 488.28125 Hz or higher"},
        // Timer1 takes its lowest frequency at 1:1, even with 1:8 selected.
        RejectedCase{"Timer1BelowMinAtOneToOne",
                     {4e6, true, kTimer1, 3},
                     10.0,
                     "Number input is lower than min. frequency.\r\n"
                     "Use min. 15.2587890625 Hz or higher"},
        RejectedCase{"ZeroIsBelowMin",
                     {4e6, true, kTimer0x8},
                     0.0,
                     "Number input is lower than min. frequency.\r\n"
                     "Use min. 15.2587890625 Hz or higher"}),
    testing_support::CaseName());

TEST(FrequencySearch, TestsTheUpperLimitBeforeTheLowerOne) {
  FrequencySearchInputs in = FrequencyInputs({4e6, true, kTimer0x8}, 10.0);
  in.limits.maxFrequencyHz = 5.0;  // below the minimum, so 10 Hz breaks both limits
  const FrequencySearchResult r = SearchByFrequency(in);
  ASSERT_TRUE(r.failure.has_value());
  EXPECT_EQ(r.failure->text, kAboveMax);
}

}  // namespace
}  // namespace tw::search
