// The examples of the README, run with the built driver: each prints what the README says it
// prints. A line "..." in the README stands for any number of lines left out.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/CliRun.h"
#include "tests/app/ProcessRun.h"

namespace {

using tw::cli::testing::ShellOutput;

constexpr const char* kPrompt = "$ build/tickwright-cli";

struct Example {
  std::string command;  // as typed after the prompt, continuation lines joined
  std::vector<std::string> shown;
};

void PrintTo(const Example& example, std::ostream* out) {
  *out << example.command;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // The listings end their lines with CR LF; the README shows lines.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(line);
  }
  return lines;
}

// Every shell block of the README that starts with a call of the driver.
std::vector<Example> ReadmeExamples() {
  // The data folder of these tests lies in tests/app of the sources; it need not exist.
  const std::filesystem::path sources =
      std::filesystem::path(TW_TEST_DATA_DIR).parent_path().parent_path().parent_path();
  std::ifstream file(sources / "README.md");
  std::stringstream text;
  text << file.rdbuf();
  const std::vector<std::string> lines = Lines(text.str());
  std::vector<Example> examples;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] != "```sh" || lines[i + 1].rfind(kPrompt, 0) != 0) {
      continue;
    }
    Example example;
    std::size_t at = i + 1;
    std::string line = lines[at].substr(2);
    while (!line.empty() && line.back() == '\\' && at + 1 < lines.size()) {
      line.pop_back();
      example.command += line;
      line = lines[++at];
    }
    example.command += line;
    for (++at; at < lines.size() && lines[at] != "```"; ++at) {
      example.shown.push_back(lines[at]);
    }
    examples.push_back(example);
    i = at;
  }
  return examples;
}

// A command with shell syntax (a pipe, quotes) runs through the POSIX shell; any other is split at
// its blanks and started without a shell, as on Windows, where there is no POSIX shell.
bool NeedsShell(const std::string& command) {
  return command.find_first_of("|'\"<>;&$") != std::string::npos;
}

std::vector<std::string> Words(const std::string& command) {
  std::vector<std::string> words;
  std::istringstream in(command);
  for (std::string word; in >> word;) {
    words.push_back(word);
  }
  return words;
}

// Whether the lines shown match the output: the runs of lines between "..." appear in order,
// each run as consecutive lines; without "..." at either end the output starts or ends there.
// Returns "" on a match, else what went wrong.
std::string Compare(const std::vector<std::string>& shown, const std::vector<std::string>& out) {
  std::size_t at = 0;
  bool skipping = false;
  for (std::size_t i = 0; i < shown.size();) {
    if (shown[i] == "...") {
      skipping = true;
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < shown.size() && shown[end] != "...") {
      ++end;
    }
    const auto runMatchesAt = [&](std::size_t start) {
      if (start + (end - i) > out.size()) {
        return false;
      }
      for (std::size_t k = i; k < end; ++k) {
        if (out[start + k - i] != shown[k]) {
          return false;
        }
      }
      return true;
    };
    std::size_t start = at;
    while (skipping && start < out.size() && !runMatchesAt(start)) {
      ++start;
    }
    if (!runMatchesAt(start)) {
      // Without a gap before it, the run had to start here: name its first line that differs.
      std::size_t k = i;
      while (!skipping && k + 1 < end && start + k - i < out.size() &&
             out[start + k - i] == shown[k]) {
        ++k;
      }
      return "not printed where the README has it: \"" + shown[k] + "\"";
    }
    at = start + (end - i);
    skipping = false;
    i = end;
  }
  if (!skipping && at != out.size()) {
    return "printed after the README's last line: \"" + out[at] + "\"";
  }
  return {};
}

class ReadmeExampleTest : public ::testing::TestWithParam<Example> {};

TEST_P(ReadmeExampleTest, PrintsWhatTheReadmeShows) {
  const Example& example = GetParam();
  std::string command = example.command;
  ASSERT_TRUE(std::ifstream(TW_CLI_PATH).good()) << "build tickwright-cli first: " << TW_CLI_PATH;
  const std::string program = "build/tickwright-cli";
  std::string output;
  if (NeedsShell(command)) {
#ifdef _WIN32
    GTEST_SKIP() << "a shell command line, and there is no POSIX shell here";
#endif
    if (command.find("| jq") != std::string::npos && ShellOutput("command -v jq").empty()) {
      GTEST_SKIP() << "jq is not installed";
    }
    command.replace(command.find(program), program.size(), std::string("'") + TW_CLI_PATH + "'");
    output = ShellOutput(command);
  } else {
    std::vector<std::string> words = Words(command);
    ASSERT_EQ(words.front(), program);
    words.erase(words.begin());
    const tw::testing::ProcessRun run = tw::testing::RunProcess(TW_CLI_PATH, words);
    ASSERT_TRUE(run.started) << TW_CLI_PATH;
    output = run.out;
  }
  EXPECT_EQ(Compare(example.shown, Lines(output)), "") << example.command;
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeExampleTest, ::testing::ValuesIn(ReadmeExamples()),
                         [](const ::testing::TestParamInfo<Example>& info) {
                           return "Example" + std::to_string(info.index + 1);
                         });

TEST(ReadmeTest, ShowsTheReportJsonAndListingExamples) {
  const std::vector<Example> examples = ReadmeExamples();
  ASSERT_GE(examples.size(), 3u);
  bool report = false;
  bool json = false;
  bool listing = false;
  for (const Example& example : examples) {
    const bool isJson = example.command.find("--json") != std::string::npos;
    const bool isListing = example.command.find("--listing") != std::string::npos;
    json = json || (isJson && example.command.find("| jq") != std::string::npos);
    listing = listing || (isListing && example.command.find("--search") != std::string::npos);
    report = report || (!isJson && !isListing);
  }
  EXPECT_TRUE(report && json && listing);
}

// The comparison itself, on small cases.
TEST(ReadmeTest, GapsMatchAnyLinesAndTheEndsAreFixedWithoutThem) {
  const std::vector<std::string> out = {"a", "b", "c", "d"};
  const struct {
    const char* name;
    std::vector<std::string> shown;
    bool matches;
  } cases[] = {
      {"Whole", {"a", "b", "c", "d"}, true},
      {"GapInTheMiddle", {"a", "...", "d"}, true},
      {"GapAtTheEnd", {"a", "b", "..."}, true},
      {"GapAtTheStart", {"...", "c", "d"}, true},
      {"MissingEnd", {"a", "b"}, false},
      {"WrongOrder", {"a", "...", "c", "b", "..."}, false},
      {"RunMustBeConsecutive", {"...", "b", "d"}, false},
      {"ChangedLine", {"a", "x", "..."}, false},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(Compare(entry.shown, out).empty(), entry.matches) << entry.name;
  }
}

}  // namespace
