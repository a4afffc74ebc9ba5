// Long random user action sequences through the driver's action table, with valid and hostile
// arguments, and every invariant of the window checked after every action. A failure is shrunk to
// a short reproducer and printed as a row of the reproducer table below, which then keeps it
// fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "tests/reliability/ScriptRunner.h"

namespace tw::reliability {
namespace {

// Sanitizer builds run each action many times slower; they take fewer seeds of the same length,
// so each of their sequences is still one of the Release run's.
#if defined(__SANITIZE_ADDRESS__)
#define TW_RELIABILITY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define TW_RELIABILITY_SANITIZED 1
#endif
#endif

#if defined(TW_RELIABILITY_SANITIZED) || !defined(NDEBUG)
constexpr std::uint64_t kSeeds = 40;
#elif defined(_WIN32)
// The Windows build runs under Wine here, where each action takes about twice as long and the
// saves and loads go through Wine's file layer; it takes the first 150 of the same sequences.
constexpr std::uint64_t kSeeds = 150;
#else
constexpr std::uint64_t kSeeds = 600;
#endif
constexpr std::size_t kActionsPerSeed = 1000;

void ReportFailure(std::uint64_t seed, const RandomRun& run) {
  const Violation& violation = *run.result.violation;
  const Script shrunk = Shrink(run.script, violation.invariant);
  const ScriptResult again = RunScript(shrunk);
  ADD_FAILURE() << "seed " << seed << ": invariant " << violation.invariant << " broken ("
                << violation.detail << ") after action " << run.result.failedStep + 1 << " of "
                << run.script.size() << ", " << run.script.back().option << " "
                << CppLiteral(run.script.back().argument) << "\nshrunk to " << shrunk.size()
                << " actions ("
                << (again.violation ? again.violation->detail : std::string("no longer fails"))
                << "):\n    {\"Seed" << seed << "\", " << FormatScript(shrunk) << "},";
}

// The seeds every run takes; the sweep takes the rest of kSeeds.
constexpr std::uint64_t kShortSeeds = 40;

// Runs seeds first..last and reports each broken invariant; counts the actions and the ones
// performed of each option.
void RunSeeds(std::uint64_t first, std::uint64_t last,
              std::map<std::string, std::size_t>& performed, std::size_t& actions) {
  for (std::uint64_t seed = first; seed <= last; ++seed) {
    const RandomRun run =
        RunRandom(seed, kActionsPerSeed, [&](const cli::Session&, const Step& step, bool refused) {
          ++actions;
          if (!refused) {
            ++performed[step.option];
          }
        });
    if (run.result.violation) {
      ReportFailure(seed, run);
    }
  }
}

TEST(RandomSequenceTest, EveryActionKeepsEveryInvariant) {
  std::map<std::string, std::size_t> performed;
  std::size_t actions = 0;
  const std::uint64_t last = std::min(kShortSeeds, kSeeds);
  RunSeeds(1, last, performed, actions);
  // The generator must keep up with the table: an action it never manages to perform is an
  // action nobody tested.
  for (const cli::ActionOption& option : cli::ActionOptions()) {
    EXPECT_GT(performed[std::string(option.name)], 0u) << option.name << " never performed";
  }
  EXPECT_EQ(actions, last * kActionsPerSeed);
}

// The long run of the same sequences, seeds kShortSeeds + 1 to kSeeds. CTest runs it as a test of
// its own, test_reliability_sweep, under the label "slow".
TEST(RandomSequenceSweep, EveryActionKeepsEveryInvariant) {
  std::map<std::string, std::size_t> performed;
  std::size_t actions = 0;
  RunSeeds(kShortSeeds + 1, kSeeds, performed, actions);
  EXPECT_EQ(actions, (kSeeds - std::min(kShortSeeds, kSeeds)) * kActionsPerSeed);
}

TEST(RandomSequenceTest, ASeedNamesOneSequence) {
  const RandomRun first = RunRandom(7, 200);
  const RandomRun second = RunRandom(7, 200);
  ASSERT_EQ(first.script.size(), second.script.size());
  for (std::size_t i = 0; i < first.script.size(); ++i) {
    EXPECT_EQ(first.script[i].option, second.script[i].option) << i;
    EXPECT_EQ(first.script[i].argument, second.script[i].argument) << i;
  }
  // And the recorded sequence replays without the generator.
  EXPECT_EQ(RunScript(first.script).violation.has_value(), first.result.violation.has_value());
}

// Faults found, each shrunk to the actions that show it, and sequences of hostile input kept
// because they drive the arithmetic to the ends of the double range.
struct Reproducer {
  const char* name;
  Script script;
};

const Reproducer kReproducers[] = {
    // An oscillator so slow (or so fast) that the shortest period (the lowest frequency) lies
    // beyond the doubles: the message offered "Use min. 1.79769313486232E+308 ns", a number that
    // reads back as infinity. Found by fuzzing the number text, then by seeds 3, 14, 26 and 40.
    {"MinimumPeriodInMessageReadsBackAsANumber", {{"--osc", "1e-320"}, {"--search-period", "1"}}},
    {"MinimumFrequencyInMessageReadsBackAsANumber",
     {{"--search-frequency", "131"}, {"--osc", "1e308"}, {"--search", ""}}},
    // A device whose Timer2 has a fourth prescaler (1:64): applying a row of "All
    // candidates..." left the postscaler at 1:1, and the window showed another period than the
    // row. Found by seeds 18 and 22 of the long run.
    {"AppliedRowTakesItsPostscalerOnA64Prescaler",
     {{"--device", "PIC16F1823"},
      {"--tab", "2"},
      {"--wanted-frequency", "9"},
      {"--apply-candidate", "2"}}},
    // The chip's period of an oscillator of 1e-320 Hz was infinite (and of 1e308 MHz 0), and the
    // chip line said "interrupts lost"; it now has no period and shows the window's dashes.
    {"ChipPeriodBeyondTheDoubles", {{"--osc", "1e-320"}, {"--fosc4", "on"}, {"--osc", "1e308"}}},
    {"OscillatorOverflowsToInfinity", {{"--osc", "1e999"}, {"--search-frequency", "1e999"}}},
    {"OscillatorDenormal",
     {{"--osc", "1e-320"}, {"--search-period", "1"}, {"--clock-unit", "kHz"}}},
    {"NegativeOscillator", {{"--osc", "-1e308"}, {"--search-period", "0.0"}}},
    {"OverheadCancelsTheCount",
     {{"--isr-overhead", "-256"}, {"--search-frequency", "1000"}, {"--frequency-unit", "MHz"}}},
    {"HugeNegativeOverhead", {{"--isr-overhead", "-1e999"}, {"--period-unit", "s"}}},
    {"TenThousandDigitsEverywhere",
     {{"--osc", std::string(10000, '7')},
      {"--preload", std::string(10000, '7')},
      {"--isr-timeout", std::string(10000, '7')},
      {"--isr-overhead", std::string(10000, '7')},
      {"--search-period", std::string(10000, '7')}}},
};

TEST(RandomSequenceTest, ReproducersStayFixed) {
  for (const Reproducer& reproducer : kReproducers) {
    SCOPED_TRACE(reproducer.name);
    const ScriptResult result = RunScript(reproducer.script);
    EXPECT_FALSE(result.violation.has_value())
        << result.violation->invariant << ": " << result.violation->detail << " after action "
        << result.failedStep + 1;
    EXPECT_EQ(result.performed, reproducer.script.size());
  }
}

}  // namespace
}  // namespace tw::reliability
