#pragma once

#include <ostream>

namespace tw::cli {

// Runs the headless driver with a command line: starts the calculator as the program starts,
// performs the actions in order as a user would, and prints the window's state. Returns the exit
// status (0 done, 2 usage error, 1 when standard output or standard error could not be written).
int Run(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace tw::cli
