// The built driver started as a process, as a user's shell starts it: it prints byte for byte
// what the driver prints in-process for the same command line, on standard output and standard
// error, with the same exit status. On Windows this holds the C runtime to its part: no CR added
// before a LF (the listings keep their CR LF), UTF-8 out, and "µs" on the command line read in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/CliRun.h"
#include "tests/app/ProcessRun.h"

namespace tw::cli {
namespace {

std::vector<std::vector<std::string>> CommandLines() {
  std::vector<std::vector<std::string>> lines;
  std::ifstream file(std::string(TW_TEST_DATA_DIR) + "/driver-command-lines.txt");
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    std::istringstream words(line);
    std::vector<std::string> args;
    for (std::string word; words >> word;) {
      args.push_back(word);
    }
    lines.push_back(args);
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) {
    text += (text.empty() ? "" : " ") + arg;
  }
  return text;
}

TEST(DriverProcess, PrintsWhatTheDriverPrintsInProcess) {
  const std::vector<std::vector<std::string>> lines = CommandLines();
  ASSERT_GE(lines.size(), 10u) << "no command lines read from " << TW_TEST_DATA_DIR;
  // Relative names in the table are files beside it.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(TW_TEST_DATA_DIR);
  for (const std::vector<std::string>& args : lines) {
    SCOPED_TRACE(Joined(args));
    const testing::CliRun expected = testing::RunCli(args);
    const tw::testing::ProcessRun run = tw::testing::RunProcess(TW_CLI_PATH, args);
    ASSERT_TRUE(run.started) << TW_CLI_PATH;
    EXPECT_EQ(run.status, expected.status);
    EXPECT_EQ(run.out, expected.out);
    EXPECT_EQ(run.err, expected.err);
  }
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace tw::cli
