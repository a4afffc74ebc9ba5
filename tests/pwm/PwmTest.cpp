// The PWM arithmetic and search against the data sheet's formulas and worked figures: period
// (PR2 + 1) x 4 x Tosc x prescaler, duty (CCPRxL:CCPxCON<5:4>) x Tosc x prescaler, resolution
// log2(4 (PR2 + 1)).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

#include "pwm/Pwm.h"

namespace tw::pwm {
namespace {

constexpr std::array<int, 3> kMidrange = {1, 4, 16};
constexpr std::array<int, 4> kEnhanced = {1, 4, 16, 64};

struct SearchCase {
  const char* name;
  double oscillatorHz;
  double frequencyHz;
  std::optional<double> dutyPercent;
  std::optional<int> dutyValue;
  std::optional<double> leastBits;
  std::optional<double> tolerancePercent;
  bool enhanced;
  // Expected:
  int prescaler;
  int period;
  int duty;
  double resolutionBits;  // to 0.01
  PwmProblem problem;
};

// clang-format off
const SearchCase kSearches[] = {
    {"TwentyKilohertzAtTwentyMegahertz", 20e6, 20e3, 25.0, {}, {}, {}, false, 1, 249, 250, 9.97, PwmProblem::None},
    {"OneKilohertzAtFourMegahertzNeedsOneToFour", 4e6, 1e3, 50.0, {}, {}, {}, false, 4, 249, 500, 9.97, PwmProblem::None},
    {"DutyDefaultsToHalf", 4e6, 1e3, {}, {}, {}, {}, false, 4, 249, 500, 9.97, PwmProblem::None},
    {"DutyAsAValue", 20e6, 20e3, {}, 999, {}, {}, false, 1, 249, 999, 9.97, PwmProblem::None},
    {"DutyValueOfTheWholePeriod", 20e6, 20e3, {}, 1000, {}, {}, false, 1, 249, 1000, 9.97, PwmProblem::None},
    {"DutyValueAboveThePeriod", 20e6, 20e3, {}, 1001, {}, {}, false, 1, 249, 1001, 9.97, PwmProblem::DutyAbovePeriod},
    {"HundredPercentAtPr255IsNotTenBits", 20e6, 20e6 / 1024, 100.0, {}, {}, {}, false, 1, 255, 1023, 10, PwmProblem::DutyNotRepresented},
    {"HighestFrequencyIsPr0", 20e6, 5e6, 50.0, {}, {}, {}, false, 1, 0, 2, 2, PwmProblem::None},
    {"AboveFosc4CannotBeReached", 20e6, 6e6, 50.0, {}, {}, {}, false, 1, 0, 2, 2, PwmProblem::TooFast},
    {"BelowPr255At1To16CannotBeReached", 20e6, 100, 50.0, {}, {}, {}, false, 16, 255, 512, 10, PwmProblem::TooSlow},
    {"OneToSixtyFourOnTheEnhancedMidrange", 20e6, 305.17578125, 50.0, {}, {}, {}, true, 64, 255, 512, 10, PwmProblem::None},
    {"NearestPr2InFrequency", 20e6, 19.9e3, 50.0, {}, {}, {}, false, 1, 250, 502, 9.97, PwmProblem::None},
    {"OutsideATightTolerance", 20e6, 19.9e3, 50.0, {}, {}, 0.01, false, 1, 250, 502, 9.97, PwmProblem::OutsideTolerance},
    {"WithinTheTolerance", 20e6, 19.9e3, 50.0, {}, {}, 0.2, false, 1, 250, 502, 9.97, PwmProblem::None},
    {"TenBitsAreOnlyPr255", 20e6, 20e3, 50.0, {}, 10.0, {}, false, 1, 249, 500, 9.97, PwmProblem::OutsideTolerance},
    {"EightBitsLeaveTheOneToOne", 20e6, 20e3, 50.0, {}, 8.0, {}, false, 1, 249, 500, 9.97, PwmProblem::None},
};
// clang-format on

class Search : public testing::TestWithParam<SearchCase> {};

TEST_P(Search, ChoosesPrescalerPr2AndDuty) {
  const SearchCase& c = GetParam();
  PwmRequest request;
  request.oscillatorHz = c.oscillatorHz;
  request.frequencyHz = c.frequencyHz;
  request.dutyPercent = c.dutyPercent;
  request.dutyValue = c.dutyValue;
  request.leastBits = c.leastBits;
  request.tolerancePercent = c.tolerancePercent;
  request.prescalers = c.enhanced ? std::span<const int>(kEnhanced) : kMidrange;
  const PwmResult r = SearchPwm(request);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.setting.prescaler, c.prescaler);
  EXPECT_EQ(r.setting.period, c.period);
  EXPECT_EQ(r.setting.duty, c.duty);
  EXPECT_NEAR(r.figures.resolutionBits, c.resolutionBits, 0.005);
  if (c.problem == PwmProblem::None) {
    EXPECT_TRUE(r.problems.empty()) << r.messages.front();
  } else {
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems.front(), c.problem);
    EXPECT_EQ(r.messages.size(), 1u);
  }
  // Best first: no candidate after another has a smaller error.
  for (std::size_t i = 1; i < r.candidates.size(); ++i) {
    EXPECT_GE(std::abs(r.candidates[i].errorPercent) + 1e-12,
              std::abs(r.candidates[i - 1].errorPercent));
  }
}

INSTANTIATE_TEST_SUITE_P(Pwm, Search, testing::ValuesIn(kSearches),
                         [](const testing::TestParamInfo<SearchCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(PwmFigures, PeriodDutyAndTheFallingEdgesCycle) {
  struct Row {
    PwmSetting setting;
    long long periodCycles, highTosc;
    double dutyPercent;
    std::optional<long long> fallCycle;
  };
  const Row rows[] = {
      {{1, 249, 250}, 250, 250, 25, 62},     // 62.5 cycles: falls in Q3 of cycle 62
      {{4, 249, 250}, 1000, 1000, 25, 250},  // at 1:4 the low bits are whole cycles
      {{16, 255, 1023}, 4096, 16368, 99.90234375, 4092},
      {{1, 249, 0}, 250, 0, 0, std::nullopt},
      {{1, 249, 1000}, 250, 1000, 100, std::nullopt},  // duty = 4 (PR2 + 1): never cleared
      {{1, 249, 1023}, 250, 1000, 100, std::nullopt},  // above the period: still 100 %
      {{1, 249, 3}, 250, 3, 0.3, 0},
  };
  for (const Row& row : rows) {
    const PwmFigures f = Figures(20e6, row.setting);
    EXPECT_EQ(f.periodCycles, row.periodCycles);
    EXPECT_EQ(f.highTosc, row.highTosc);
    EXPECT_DOUBLE_EQ(f.dutyPercent, row.dutyPercent);
    EXPECT_EQ(FallingEdgeCycle(f), row.fallCycle);
  }
  const PwmFigures f = Figures(20e6, {1, 249, 250});
  EXPECT_DOUBLE_EQ(f.periodNs, 50000);
  EXPECT_DOUBLE_EQ(f.frequencyHz, 20000);
  EXPECT_DOUBLE_EQ(f.highNs, 12500);
}

TEST(PwmSearch, RefusesWhatIsNoFrequency) {
  for (const double hz : {0.0, -5.0, std::nan("")}) {
    PwmRequest request;
    request.oscillatorHz = 20e6;
    request.frequencyHz = hz;
    request.prescalers = kMidrange;
    const PwmResult r = SearchPwm(request);
    EXPECT_FALSE(r.found);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems.front(), PwmProblem::BadRequest);
  }
}

}  // namespace
}  // namespace tw::pwm
