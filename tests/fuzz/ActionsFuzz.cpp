// Byte strings decoded into driver action sequences: each byte choice picks an action of the
// table and its argument through the same generator as the randomized test, and every invariant
// is checked after every action. A broken invariant prints the sequence as a reproducer row.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "tests/reliability/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tw::reliability;
  constexpr std::size_t kMaxActions = 64;
  ByteSource source(std::span<const std::uint8_t>(data, size));
  ForgetSavedFiles();
  tw::cli::Session session;
  TransitionChecks transitions;
  Script script;
  std::optional<Violation> violation = CheckInvariants(session);
  while (!violation && !source.Exhausted() && script.size() < kMaxActions) {
    script.push_back(NextStep(source, session));
    bool refused = false;
    violation = PerformChecked(session, transitions, script.back(), refused);
    session.Messages().shown.clear();
  }
  if (!violation) {
    violation = CheckLinkTargets(session);
  }
  if (violation) {
    std::fprintf(stderr, "invariant %s broken (%s) after %zu actions:\n    {\"Fuzz\", %s},\n",
                 violation->invariant.c_str(), violation->detail.c_str(), script.size(),
                 FormatScript(script).c_str());
    std::abort();
  }
  return 0;
}
