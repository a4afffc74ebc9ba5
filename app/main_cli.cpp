#include <csignal>
#include <iostream>

#include "app/cli/Console.h"
#include "app/cli/Driver.h"

#ifdef _WIN32

#include <string>
#include <vector>

// The wide entry point (the build links with -municode under MinGW): the command line arrives as
// UTF-16 and is handed to the driver in UTF-8, so "µs" means the same as on every other system.
int wmain(int argc, wchar_t** argv) {
  const tw::cli::WindowsConsole console;
  std::vector<std::string> arguments = tw::cli::Utf8Arguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) {
    pointers.push_back(argument.data());
  }
  pointers.push_back(nullptr);
  return tw::cli::Run(argc, pointers.data(), std::cout, std::cerr);
}

#else

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // Past a file size limit a write fails with its own error instead of ending the program, so
  // --save can say so and leave the old file.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  return tw::cli::Run(argc, argv, std::cout, std::cerr);
}

#endif
