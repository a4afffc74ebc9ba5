// The window program's command line: Qt's standard options beside --help and --version, read
// as a table, and the built program started with them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "app/modMain.h"
#include "tests/app/CliRun.h"

namespace tw::app {
namespace {

using Request = WindowCommandLine::Request;

TEST(WindowCommandLine, TakesQtOptionsBesideHelpAndVersion) {
  const struct {
    const char* name;
    std::vector<const char*> args;
    Request request;
    const char* error;
    const char* file = "";
  } cases[] = {
      {"nothing starts", {}, Request::Start, ""},
      {"style", {"-style", "fusion"}, Request::Start, ""},
      {"style after =", {"-style=fusion"}, Request::Start, ""},
      {"two dashes", {"--style", "fusion", "--reverse"}, Request::Start, ""},
      {"platform with its options",
       {"-platform", "offscreen:configfile=s.json"},
       Request::Start,
       ""},
      {"the rest QApplication takes",
       {"-reverse",
        "-widgetcount",
        "-stylesheet",
        "a.qss",
        "-platformtheme",
        "gtk3",
        "-platformpluginpath",
        "/p",
        "-plugin",
        "evdevtablet",
        "-qwindowgeometry",
        "1100x800+0+0",
        "-qwindowtitle",
        "T",
        "-qwindowicon",
        "i.png",
        "-session",
        "s",
        "-qmljsdebugger=port:1234",
        "-display",
        ":1",
        "-geometry",
        "1100x800",
        "-testability",
        "-nograb",
        "-dograb",
        "-sync"},
       Request::Start,
       ""},
      {"version after a Qt option", {"-style", "fusion", "--version"}, Request::Version, ""},
      {"a value that looks like our option is a value", {"-style", "--help"}, Request::Start, ""},
      {"help", {"--help"}, Request::Help, ""},
      {"the first of help and version", {"--version", "--help"}, Request::Version, ""},
      {"unknown option", {"--bogus"}, Request::Error, "tickwright: unknown argument: --bogus"},
      {"a configuration file", {"timer2.json"}, Request::Start, "", "timer2.json"},
      {"a file beside Qt options",
       {"-style", "fusion", "timer2.json"},
       Request::Start,
       "",
       "timer2.json"},
      {"a name starting with - after --",
       {"-reverse", "--", "-t.json"},
       Request::Start,
       "",
       "-t.json"},
      {"-- ends the options", {"--", "--help"}, Request::Start, "", "--help"},
      {"an escape sequence is not echoed",
       {"-\x1b]0;X\x07\nsecond\xe2\x80\xae"},
       Request::Error,
       "tickwright: unknown argument: -\\x1b]0;X\\x07\\x0asecond\\u202e"},
      {"two files",
       {"a.json", "b.json"},
       Request::Error,
       "tickwright: only one configuration file can be opened: b.json"},
      {"missing value", {"-style"}, Request::Error, "tickwright: -style: missing value"},
      {"missing value before help",
       {"--help", "-platform"},
       Request::Error,
       "tickwright: -platform: missing value"},
      {"flag with a value",
       {"-reverse=1"},
       Request::Error,
       "tickwright: -reverse=1: takes no value"},
      {"= where Qt reads none",
       {"-platform=offscreen"},
       Request::Error,
       "tickwright: -platform=offscreen: expected -platform VALUE"},
      {"= needed",
       {"-qmljsdebugger", "port:1"},
       Request::Error,
       "tickwright: -qmljsdebugger: expected -qmljsdebugger=VALUE"},
      {"prefix of an option",
       {"-sty", "fusion"},
       Request::Error,
       "tickwright: unknown argument: -sty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<const char*> argv = {"tickwright"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const WindowCommandLine line =
        ReadWindowCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.request, c.request);
    EXPECT_EQ(line.error, c.error);
    if (c.request == Request::Start) {
      EXPECT_EQ(line.file, c.file);
    }
  }
}

#ifndef _WIN32
TEST(WindowCommandLine, TheProgramStartsWithQtOptions) {
  const std::filesystem::path program =
      std::filesystem::path(TW_CLI_PATH).parent_path() / "tickwright";
  if (!std::filesystem::exists(program)) {
    GTEST_SKIP() << "the window program is not built";
  }
  const std::string quoted = "'" + program.string() + "'";
  // No display is needed for the answer, whatever Qt options stand before it.
  EXPECT_EQ(cli::testing::ShellOutput("env -u DISPLAY -u QT_QPA_PLATFORM " + quoted +
                                      " -style fusion --version 2>&1; echo status $?"),
            "tickwright 0.9.7\nstatus 0\n");
  EXPECT_EQ(cli::testing::ShellOutput(quoted + " -style 2>/dev/null; echo status $?"),
            "status 2\n");

  // Started on an offscreen screen large enough for the window, right to left, in Fusion: the
  // window shows, is pictured and the program ends.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tw-window-options-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path screen = folder / "screen.json";
  std::ofstream(screen) << R"({"screens":[{"name":"s","x":0,"y":0,"width":1280,"height":1024,)"
                        << R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
  const std::filesystem::path picture = folder / "window.png";
  std::filesystem::remove(picture);
  EXPECT_EQ(cli::testing::ShellOutput("env -u QT_QPA_PLATFORM TICKWRIGHT_SCREENSHOT='" +
                                      picture.string() + "' timeout 60 " + quoted +
                                      " -platform offscreen:configfile='" + screen.string() +
                                      "' -style fusion -reverse >/dev/null 2>&1; echo status $?"),
            "status 0\n");
  EXPECT_TRUE(std::filesystem::exists(picture));
  std::filesystem::remove_all(folder);
}
#endif

}  // namespace
}  // namespace tw::app
