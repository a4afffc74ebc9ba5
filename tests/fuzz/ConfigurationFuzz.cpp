// Byte strings read as configuration files and opened on a running window. Whatever the bytes:
// no crash, no hang, no unbounded memory; a refused file leaves the window exactly as it was;
// an accepted one gives a window whose every invariant holds, that shows what the file says,
// and that, saved again and opened in a fresh window, comes back the same.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/cli/Report.h"
#include "app/cli/Session.h"
#include "config/Configuration.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/reliability/Invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tw::fuzz::Require;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tw::cli::Session session;
  // A window that is not at its defaults, so that "as it was" means something.
  session.Form().opTmr[1].UserClick();
  session.Form().cbPre.UserSelect(2);
  const std::string before = tw::cli::BuildJson(session);
  const tw::config::Configuration remembered = session.Form().CaptureConfiguration();

  const tw::config::ReadResult read = tw::config::ReadConfiguration(text);
  const std::string problem =
      read.configuration ? session.Form().ApplyConfiguration(*read.configuration) : read.problem;
  if (!problem.empty()) {
    Require(tw::cli::BuildJson(session) == before &&
                session.Form().CaptureConfiguration() == remembered,
            "a refused file leaves the window as it was", text);
    Require(problem.find('\n') == std::string::npos, "the problem is one line", text);
    return 0;
  }
  const std::optional<tw::reliability::Violation> violation =
      tw::reliability::CheckInvariants(session);
  Require(!violation,
          violation ? "invariant " + violation->invariant + ": " + violation->detail : "", text);
  const tw::config::Configuration shown = session.Form().CaptureConfiguration();
  Require(tw::config::FirstDifference(*read.configuration, shown).empty(),
          "the window shows what the file says", text);

  const std::string saved = tw::config::WriteConfiguration(shown);
  const tw::config::ReadResult again = tw::config::ReadConfiguration(saved);
  Require(again.configuration.has_value(), "a saved file reads back", saved);
  tw::cli::Session fresh;
  Require(fresh.Form().ApplyConfiguration(*again.configuration).empty(), "a saved file opens again",
          saved);
  Require(tw::cli::BuildJson(fresh) == tw::cli::BuildJson(session) &&
              tw::config::WriteConfiguration(fresh.Form().CaptureConfiguration()) == saved,
          "saved and opened again, the window is the same", saved);
  return 0;
}
