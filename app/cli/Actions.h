#pragma once

// The driver's actions: each option that stands for something a user does on the main window.

#include <span>
#include <string>
#include <string_view>

#include "app/cli/Session.h"

namespace tw::cli {

struct ActionOption {
  std::string_view name;      // "--preset"
  std::string_view argument;  // what the option takes ("N", "on|off"); empty: no argument
  std::string_view help;
  // Performs the action as the user would. Returns "" when done, otherwise why the user could
  // not do it (a malformed argument, an entry not in the list, a control that takes no click).
  std::string (*perform)(Session& session, std::string_view argument);
  // The exit status when the action cannot be done: 2 for a malformed command line, 3 for a
  // file that was refused.
  int failureStatus = 2;
};

// In the order the help lists them.
std::span<const ActionOption> ActionOptions();
// nullptr when no action has this name.
const ActionOption* FindActionOption(std::string_view name);

}  // namespace tw::cli
