#pragma once

// What the hardware tests ask of the driver: the inputs the window computes with after a
// user's actions, and the text an output option prints for them.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ChipSimulation.h"
#include "app/cli/Actions.h"
#include "app/cli/Session.h"
#include "core/Calculation.h"

namespace tw::hardware {

// The inputs of the last recalculation after the actions, performed as the driver performs
// them; `failure` names an action the driver refused.
inline core::CalculatorInputs InputsAfter(const std::vector<std::string>& actions,
                                          std::string& failure) {
  cli::Session session;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const cli::ActionOption* action = cli::FindActionOption(actions[i]);
    if (action == nullptr) {
      failure = "unknown action " + actions[i];
      break;
    }
    std::string argument;
    if (!action->argument.empty() && i + 1 < actions.size()) {
      argument = actions[++i];
    }
    const std::string why = action->perform(session, argument);
    if (!why.empty()) {
      failure = actions[i] + ": " + why;
      break;
    }
  }
  return session.Form().Inputs();
}

// What `tickwright-cli ACTIONS... OPTION` prints on standard output.
inline CommandResult DriverOutput(const std::vector<std::string>& actions,
                                  const std::string& option) {
  std::string command = ShellQuote(TW_CLI_PATH);
  for (const std::string& a : actions) {
    command += " " + ShellQuote(a);
  }
  return RunCommand(command + " " + option + " 2>/dev/null");
}

// A test's folder of simulation files: removed after a pass, kept and named after a failure.
inline void CleanUp(const std::filesystem::path& root) {
  if (::testing::Test::HasFailure()) {
    std::cout << "simulation files kept in " << root << "\n";
  } else {
    std::filesystem::remove_all(root);
  }
}

}  // namespace tw::hardware
