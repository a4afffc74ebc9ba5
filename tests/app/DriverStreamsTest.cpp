// What the driver writes on its two streams when they misbehave or when the command line holds
// text a terminal should not see raw: failed writes, escaped and shortened arguments.

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/cli/Driver.h"
#include "core/ShownText.h"
#include "tests/app/CliRun.h"

namespace tw::cli {
namespace {

using core::ShownArgument;
using testing::CliRun;
using testing::RunCli;
using testing::RunCliOn;
using testing::ShellOutput;

// A stream whose every write fails, as one on a full disk or a closed descriptor does.
class FailingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(DriverStreams, AFailedWriteExitsOneWithOneLineWhereItCan) {
  FailingBuffer failing;
  std::ostream broken(&failing);
  const struct {
    const char* name;
    std::vector<std::string> args;
  } runs[] = {
      {"report", {}},       {"listing", {"--listing"}},
      {"json", {"--json"}}, {"version", {"--version"}},
      {"help", {"--help"}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    std::ostringstream err;
    EXPECT_EQ(RunCliOn(run.args, broken, err), 1);
    EXPECT_EQ(err.str(), "tickwright-cli: cannot write to standard output\n");
    // Standard error broken too: still 1, and nothing else to do.
    EXPECT_EQ(RunCliOn(run.args, broken, broken), 1);
  }
  // An error line that cannot be written is a failed run of its own.
  std::ostringstream out;
  EXPECT_EQ(RunCliOn({"--bogus"}, out, broken), 1);
  EXPECT_EQ(out.str(), "");
  // Output fine, standard error broken, nothing to say there: the run succeeds.
  EXPECT_EQ(RunCliOn({"--version"}, out, broken), 0);
  EXPECT_EQ(out.str(), "tickwright-cli 0.9.7\n");
}

#ifndef _WIN32
// The built driver under a shell: its standard output on a full device or closed.
TEST(DriverStreams, TheProgramOnAFullDeviceAndAClosedDescriptor) {
  const std::string cli = std::string("'") + TW_CLI_PATH + "'";
  // Standard error goes to the pipe, standard output where it cannot be written.
  EXPECT_EQ(ShellOutput(cli + " --listing 2>&1 >/dev/full; echo status $?"),
            "tickwright-cli: cannot write to standard output: No space left on device\nstatus 1\n");
  EXPECT_EQ(ShellOutput(cli + " --version 2>&1 >&-; echo status $?"),
            "tickwright-cli: cannot write to standard output: Bad file descriptor\nstatus 1\n");
  EXPECT_EQ(ShellOutput(cli + " --bogus 2>/dev/full; echo status $?"), "status 1\n");
  EXPECT_EQ(ShellOutput(cli + " --version 2>/dev/full"), "tickwright-cli 0.9.7\n");
  // The error line for a raw 0xFF byte holds no such byte.
  EXPECT_EQ(ShellOutput(cli + " --lang \"$(printf '\\377')\" 2>&1; echo status $?"),
            "tickwright-cli: --lang \\xff: no such entry in the language list (mikroBasic mikroC "
            "microPascal XC8 Assembler)\nstatus 2\n");
}
#endif

TEST(DriverShownArguments, EscapeWhatATerminalWouldActOn) {
  const struct {
    const char* name;
    std::string argument;
    std::string shown;
  } cases[] = {
      {"plain", "1:3", "1:3"},
      {"blanks are quoted", "20 MHz", "\"20 MHz\""},
      {"empty is quoted", "", "\"\""},
      {"printable UTF-8 stays", "5\xC2\xB5s \xCE\xBC \xF0\x9F\x98\x80",
       "\"5\xC2\xB5s \xCE\xBC \xF0\x9F\x98\x80\""},
      {"C0 control and escape sequence", "a\x1b[31m\n", "a\\x1b[31m\\x0a"},
      {"DEL", "\x7f", "\\x7f"},
      {"byte that is no UTF-8", "\xff", "\\xff"},
      {"lone continuation byte", "a\x80", "a\\x80"},
      {"truncated sequence", "a\xE2\x80", "a\\xe2\\x80"},
      {"overlong form", "\xC0\xAF", "\\xc0\\xaf"},
      {"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"C1 control", "\xC2\x85", "\\u0085"},
      {"right-to-left override",
       "abc\xE2\x80\xAE"
       "def",
       "abc\\u202edef"},
      {"isolates", "\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069"},
      {"right-to-left mark", "\xE2\x80\x8F", "\\u200f"},
      {"zero-width space", "\xE2\x80\x8B", "\\u200b"},
      {"line separator", "\xE2\x80\xA8", "\\u2028"},
      {"byte order mark", "\xEF\xBB\xBF", "\\ufeff"},
      {"noncharacter", "\xEF\xBF\xBF", "\\uffff"},
      {"tag character", "\xF3\xA0\x81\x81", "\\U000e0041"},
      {"200 characters stay", std::string(200, 'a'), std::string(200, 'a')},
      {"201 are cut", std::string(201, 'a'), std::string(200, 'a') + "... (201 characters)"},
      {"cut counts characters, not bytes", std::string(150, 'x') + std::string(100 * 2, '\xC3'),
       std::string(150, 'x') +
           [] {
             std::string escaped;
             for (int i = 0; i < 50; ++i) {
               escaped += "\\xc3";
             }
             return escaped;
           }() +
           "... (350 characters)"},
      {"cut quoted", std::string(300, ' '),
       "\"" + std::string(200, ' ') + "...\" (300 characters)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownArgument(c.argument), c.shown) << c.name;
  }
  // Through the driver: the line names the option with the argument as shown.
  const CliRun run = RunCli({"--timer",
                             "1\xE2\x80\xAE"
                             "0"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "tickwright-cli: --timer 1\\u202e0: expected a timer number 0..6\n");
  const CliRun unknown = RunCli({"--" + std::string(500, 'z')});
  EXPECT_EQ(unknown.err, "tickwright-cli: --" + std::string(198, 'z') +
                             "... (502 characters): unknown option (see --help)\n");
}

}  // namespace
}  // namespace tw::cli
