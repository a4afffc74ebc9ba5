// The randomized action sequences of the reliability test, run far longer than the test suite
// can afford: by default a million actions in sequences of a thousand, each from its own seed.
// Prints the figures docs/RELIABILITY.md quotes: actions run and refused, distinct window states
// reached, messages shown, the slowest action, and every failure shrunk to a reproducer.
//
//   reliability_long_run [--actions N] [--length N] [--first-seed N]

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>

#include "app/cli/Report.h"
#include "tests/reliability/ScriptRunner.h"

namespace {

using tw::reliability::RandomRun;
using tw::reliability::Step;

struct Options {
  std::uint64_t actions = 1000000;
  std::uint64_t length = 1000;
  std::uint64_t firstSeed = 1;
};

bool ReadOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    const std::uint64_t value = std::strtoull(argv[i + 1], nullptr, 10);
    if (name == "--actions") {
      options.actions = value;
    } else if (name == "--length") {
      options.length = value;
    } else if (name == "--first-seed") {
      options.firstSeed = value;
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && options.length > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) {
    std::cerr << "usage: reliability_long_run [--actions N] [--length N] [--first-seed N]\n";
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();

  std::unordered_set<std::uint64_t> states;
  std::map<std::string, std::uint64_t> performed;
  std::uint64_t actions = 0;
  std::uint64_t refused = 0;
  std::uint64_t messages = 0;
  std::uint64_t failures = 0;
  std::uint64_t sequences = 0;
  std::uint64_t revisited = 0;
  double slowestMs = 0;
  std::string slowestAction;
  Clock::time_point stepStart = Clock::now();

  for (std::uint64_t seed = options.firstSeed; actions < options.actions; ++seed) {
    const std::uint64_t length = std::min(options.length, options.actions - actions);
    stepStart = Clock::now();
    const RandomRun run = tw::reliability::RunRandom(
        seed, length, [&](const tw::cli::Session& session, const Step& step, bool wasRefused) {
          const double ms =
              std::chrono::duration<double, std::milli>(Clock::now() - stepStart).count();
          if (ms > slowestMs) {
            slowestMs = ms;
            slowestAction =
                step.option + " " + tw::reliability::CppLiteral(step.argument.substr(0, 40));
          }
          ++actions;
          messages += session.Messages().shown.size();
          refused += wasRefused ? 1 : 0;
          if (!wasRefused) {
            ++performed[step.option];
          }
          states.insert(std::hash<std::string>{}(tw::cli::BuildJson(session)));
          stepStart = Clock::now();
        });
    ++sequences;
    revisited += run.result.revisited;
    if (run.result.violation) {
      ++failures;
      const tw::reliability::Script shrunk =
          tw::reliability::Shrink(run.script, run.result.violation->invariant);
      std::cout << "FAILURE seed " << seed << ": " << run.result.violation->invariant << " ("
                << run.result.violation->detail << ") after action " << run.result.failedStep + 1
                << "\n  reproducer: " << tw::reliability::FormatScript(shrunk) << "\n";
    }
  }

  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::cout << "sequences:        " << sequences << " (seeds " << options.firstSeed << ".."
            << options.firstSeed + sequences - 1 << ", " << options.length << " actions each)\n"
            << "actions run:      " << actions << "\n"
            << "refused actions:  " << refused
            << " (usage errors: bad argument, unusable control)\n"
            << "distinct states:  " << states.size() << " (hash of the --json state)\n"
            << "states revisited: " << revisited
            << " (a state seen before in its sequence: the programs compared)\n"
            << "messages shown:   " << messages << "\n"
            << "failures:         " << failures << "\n"
            << "slowest action:   " << slowestMs << " ms (" << slowestAction << ")\n"
            << "time:             " << seconds << " s\n"
            << "performed per action:\n";
  for (const auto& [option, count] : performed) {
    std::cout << "  " << option << " " << count << "\n";
  }
  return failures == 0 ? 0 : 1;
}
