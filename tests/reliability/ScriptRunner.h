#pragma once

// Runs action sequences on a freshly started calculator, checks the invariants after every
// action, and shrinks a failing sequence to a short reproducer.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "app/cli/Actions.h"
#include "app/cli/Session.h"
#include "tests/reliability/Invariants.h"
#include "tests/reliability/ScriptFiles.h"
#include "tests/reliability/ScriptGenerator.h"
#include "tests/reliability/Transitions.h"

namespace tw::reliability {

// A usage error (a malformed argument, a hidden or disabled control) is a refused action, as a
// click on a disabled button does nothing; only an unknown option is a fault of the script.
inline std::optional<Violation> PerformStep(cli::Session& session, const Step& step,
                                            bool& refused) {
  // --save comes last on a command line; in a sequence it is the window's Ctrl+S.
  if (step.option == "--save") {
    refused = !session.Form().WriteConfigurationFile(ScriptFile(step.argument)).empty();
    return std::nullopt;
  }
  const cli::ActionOption* option = cli::FindActionOption(step.option);
  if (option == nullptr) {
    return Violation{"unknown-option", step.option};
  }
  try {
    const std::string argument =
        step.option == "--load" ? ScriptFile(step.argument) : step.argument;
    refused = !option->perform(session, argument).empty();
  } catch (const std::exception& e) {
    return Violation{"exception", e.what()};
  }
  return std::nullopt;
}

// One action with every check after it: the state rules, then what the action did to the state
// before it.
inline std::optional<Violation> PerformChecked(cli::Session& session, TransitionChecks& transitions,
                                               const Step& step, bool& refused) {
  transitions.Before(session, step);
  std::optional<Violation> violation = PerformStep(session, step, refused);
  if (!violation) {
    violation = CheckInvariants(session);
  }
  if (!violation) {
    violation = transitions.After(session, step, refused);
  }
  return violation;
}

struct ScriptResult {
  std::optional<Violation> violation;
  std::size_t failedStep = 0;  // index of the step after which the violation was found
  std::size_t performed = 0;
  std::size_t refused = 0;
  std::size_t revisited = 0;  // steps that came back to a state seen before, programs compared
};

// Start-up, then each step with the invariants after it; stops at the first violation.
inline ScriptResult RunScript(const Script& script) {
  ScriptResult result;
  ForgetSavedFiles();
  cli::Session session;
  if ((result.violation = CheckInvariants(session))) {
    return result;
  }
  TransitionChecks transitions;
  for (std::size_t i = 0; i < script.size(); ++i) {
    bool refused = false;
    result.violation = PerformChecked(session, transitions, script[i], refused);
    session.Messages().shown.clear();
    ++result.performed;
    result.refused += refused ? 1 : 0;
    if (result.violation) {
      result.failedStep = i;
      return result;
    }
  }
  result.violation = CheckLinkTargets(session);
  result.failedStep = script.empty() ? 0 : script.size() - 1;
  return result;
}

inline bool FailsWith(const Script& script, std::string_view invariant) {
  const ScriptResult result = RunScript(script);
  return result.violation && result.violation->invariant == invariant;
}

// Delta debugging: drops ever smaller runs of steps while the same invariant still fails, then
// cuts each remaining argument as short as it stays failing.
inline Script Shrink(Script script, std::string_view invariant) {
  const ScriptResult first = RunScript(script);
  if (first.violation) {
    script.resize(first.failedStep + 1);
  }
  std::size_t parts = 2;
  while (script.size() >= 2) {
    const std::size_t chunk = (script.size() + parts - 1) / parts;
    bool reduced = false;
    for (std::size_t start = 0; start < script.size(); start += chunk) {
      Script rest(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(start));
      rest.insert(
          rest.end(),
          script.begin() + static_cast<std::ptrdiff_t>(std::min(start + chunk, script.size())),
          script.end());
      if (FailsWith(rest, invariant)) {
        script = std::move(rest);
        parts = std::max<std::size_t>(parts - 1, 2);
        reduced = true;
        break;
      }
    }
    if (!reduced) {
      if (parts >= script.size()) {
        break;
      }
      parts = std::min(script.size(), parts * 2);
    }
  }
  for (Step& step : script) {
    for (bool cut = true; cut && !step.argument.empty();) {
      cut = false;
      const std::string whole = step.argument;
      for (const std::string& shorter :
           {whole.substr(0, whole.size() / 2), whole.substr(whole.size() / 2),
            whole.substr(0, whole.size() - 1), whole.substr(1)}) {
        step.argument = shorter;
        if (shorter.size() < whole.size() && FailsWith(script, invariant)) {
          cut = true;
          break;
        }
        step.argument = whole;
      }
    }
  }
  return script;
}

// A text as a C++ string literal: printable ASCII as it is, everything else as \x escapes (a hex
// escape followed by a hex digit closes the literal and opens the next).
inline std::string CppLiteral(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  bool afterHex = false;
  for (const unsigned char c : text) {
    const bool hexDigit =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (afterHex && hexDigit) {
      out += "\" \"";
    }
    afterHex = false;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      afterHex = true;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The script as a row of the reproducer table: {{"--osc", "1e999"}, {"--timer", "2"}}.
inline std::string FormatScript(const Script& script) {
  std::string out = "{";
  for (std::size_t i = 0; i < script.size(); ++i) {
    out += i == 0 ? "{" : ", {";
    out += CppLiteral(script[i].option);
    out += ", ";
    out += CppLiteral(script[i].argument);
    out += "}";
  }
  return out + "}";
}

// One random sequence of `length` actions from a seed, generated against the calculator as it
// runs (the arguments follow the lists and limits the window shows at that moment). Stops at the
// first violation; `script` receives the actions performed, so it replays on its own. `onStep`
// sees the window after each checked action, with the messages that action raised.
struct RandomRun {
  Script script;
  ScriptResult result;
};

template <class OnStep>
RandomRun RunRandom(std::uint64_t seed, std::size_t length, OnStep&& onStep) {
  RandomRun run;
  ForgetSavedFiles();
  Rng rng(seed);
  cli::Session session;
  if ((run.result.violation = CheckInvariants(session))) {
    return run;
  }
  TransitionChecks transitions;
  for (std::size_t i = 0; i < length; ++i) {
    run.script.push_back(NextStep(rng, session));
    bool refused = false;
    run.result.violation = PerformChecked(session, transitions, run.script.back(), refused);
    ++run.result.performed;
    run.result.refused += refused ? 1 : 0;
    onStep(session, run.script.back(), refused);
    session.Messages().shown.clear();
    if (run.result.violation) {
      run.result.failedStep = i;
      run.result.revisited = transitions.StatesRevisited();
      return run;
    }
  }
  run.result.revisited = transitions.StatesRevisited();
  run.result.violation = CheckLinkTargets(session);
  run.result.failedStep = run.script.empty() ? 0 : run.script.size() - 1;
  return run;
}

inline RandomRun RunRandom(std::uint64_t seed, std::size_t length) {
  return RunRandom(seed, length, [](const cli::Session&, const Step&, bool) {});
}

}  // namespace tw::reliability
