#pragma once

// The headless driver run in-process on a command line, with what it wrote to each stream, for
// the tests that read its output as a user of the driver reads it.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/Driver.h"
#include "tests/app/JsonReader.h"

namespace tw::cli::testing {

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// `args` without the program name, which is put in front as a shell would.
inline CliRun RunCli(std::vector<std::string> args) {
  args.insert(args.begin(), "tickwright-cli");
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  std::ostringstream out;
  std::ostringstream err;
  const int status = Run(static_cast<int>(args.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

// The state after the actions, as --json prints it; fails the test when the run fails, writes
// to standard error or prints what does not parse.
inline JsonValue RunJson(std::vector<std::string> args) {
  args.emplace_back("--json");
  const CliRun run = RunCli(args);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::optional<JsonValue> document = JsonReader::Parse(run.out);
  EXPECT_TRUE(document.has_value()) << "not JSON:\n" << run.out;
  return document.value_or(JsonValue{});
}

}  // namespace tw::cli::testing
