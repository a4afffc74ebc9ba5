#pragma once

// The headless driver run in-process on a command line, with what it wrote to each stream, for
// the tests that read its output as a user of the driver reads it.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/Driver.h"
#include "app/cli/Json.h"

#ifdef _WIN32
#define popen _popen
#define pclose _pclose
#endif

namespace tw::cli::testing {

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// `args` without the program name, which is put in front as a shell would; the driver writes
// to the two streams given.
inline int RunCliOn(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  args.insert(args.begin(), "tickwright-cli");
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  return Run(static_cast<int>(args.size()), argv.data(), out, err);
}

inline CliRun RunCli(std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunCliOn(std::move(args), out, err);
  return {status, out.str(), err.str()};
}

// What a shell command writes on its standard output ("" when it cannot be started), for the
// tests that run the built programs as processes.
inline std::string ShellOutput(const std::string& command) {
  std::string output;
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) {
    return output;
  }
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
    output.append(buffer, got);
  }
  return output;
}

// The state after the actions, as --json prints it; fails the test when the run fails, writes
// to standard error or prints what does not parse.
inline Json RunJson(std::vector<std::string> args) {
  args.emplace_back("--json");
  const CliRun run = RunCli(args);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  Json document = Json::parse(run.out, nullptr, false);
  EXPECT_FALSE(document.is_discarded()) << "not JSON:\n" << run.out;
  return document.is_discarded() ? Json::object() : document;
}

// The keys of an object in their order.
inline std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) {
    keys.push_back(key);
  }
  return keys;
}

}  // namespace tw::cli::testing
