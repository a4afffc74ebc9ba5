// Configuration files through the driver: what --save writes, --load brings back; what --load
// refuses changes nothing; --save never leaves half a file. And --candidates --csv.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/Actions.h"
#include "app/cli/Report.h"
#include "app/cli/Session.h"
#include "tests/app/CliRun.h"
#include "tests/app/ProcessRun.h"

namespace tw::cli {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::RunCli;
using testing::RunJson;

// A folder of its own for each test, removed afterwards.
class ConfigurationFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    std::error_code error;
    for (int attempt = 0; attempt < 100 && folder_.empty(); ++attempt) {
      const fs::path folder = fs::temp_directory_path() / ("tw-config-" + std::to_string(random()));
      if (fs::create_directory(folder, error)) {
        folder_ = folder;
      }
    }
    ASSERT_FALSE(folder_.empty()) << "no temporary folder: " << error.message();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
  }

  // Public for the scenes the tests build.
 public:
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path folder_;
};

std::vector<std::string> With(std::vector<std::string> args,
                              std::initializer_list<std::string> more) {
  args.insert(args.end(), more);
  return args;
}

// Every input of the window, each in at least one action list, and the other timers' memory:
// after each list the state is saved, loaded into a fresh window and compared; then each timer
// is selected in both, which brings back what it remembers.
const struct {
  const char* name;
  std::vector<std::string> actions;
} kRoundTrips[] = {
    {"defaults", {}},
    {"typed oscillator and Fosc/4", {"--osc", "3.579545", "--fosc4", "on"}},
    {"preset Other, oscillator read as kHz", {"--preset", "16", "--osc-unit", "kHz"}},
    {"Timer0 16-bit on PIC18", {"--mode", "16", "--prescaler", "1:64", "--slide", "1000"}},
    {"Timer0 8-bit on PIC18 with TMR0 Adjust",
     {"--series", "18", "--prescaler", "1:4", "--preload", "200", "--tmr0-adjust", "on"}},
    {"Timer1 made 8-bit by PIC16, then PIC18",
     {"--timer", "1", "--series", "18", "--series", "16", "--series", "18", "--slide", "77"}},
    {"Timer2 scalers and PR2 Adjust",
     {"--preset", "10", "--timer", "2", "--prescaler", "1:16", "--postscaler", "1:11", "--slide",
      "99", "--pr2-adjust", "on"}},
    {"Timer3 with ISR cycles",
     {"--timer", "3", "--prescaler", "1:8", "--isr-timeout", "5", "--isr-overhead", "-3", "--slide",
      "65000"}},
    {"ISR timeout by its slider near overflow", {"--slide", "250", "--isr-timeout-slide", "12"}},
    {"every unit",
     {"--period-unit", "ms", "--frequency-unit", "kHz", "--cycle-unit", "us", "--timer-clock-unit",
      "kHz", "--clock-unit", "Hz"}},
    {"language, scaler search box and the chip's ranking",
     {"--lang", "microPascal", "--use-scaler", "on", "--rank-by-chip", "on"}},
    {"wanted period in us", {"--period-unit", "us", "--wanted-period", "1500"}},
    {"wanted frequency", {"--wanted-frequency", "2.5kHz"}},
    {"after a search", {"--fosc4", "on", "--search-period", "1ms"}},
    {"a candidate applied",
     {"--preset", "10", "--timer", "2", "--wanted-period", "1ms", "--apply-candidate", "3"}},
    {"memory of three timers",
     {"--timer", "1",   "--prescaler",   "1:8", "--slide",     "40000", "--isr-overhead", "12",
      "--fosc4", "on",  "--timer",       "2",   "--prescaler", "1:4",   "--pr2-adjust",   "on",
      "--slide", "120", "--timer",       "0",   "--mode",      "16",    "--slide",        "1000",
      "--timer", "3",   "--isr-timeout", "7"}},
    {"a device with a Timer2 prescaler of its own",
     {"--device", "PIC16F1823", "--timer", "2", "--prescaler", "1:64", "--slide", "200", "--timer",
      "0", "--prescaler", "1:32"}},
    {"a PIC18 device in 16 bits", {"--device", "PIC18F4520", "--mode", "16", "--slide", "5000"}},
    {"a device without Timer2 and Timer3", {"--device", "PIC16F84", "--prescaler", "1:8"}},
    {"Any PIC18", {"--device", "any18", "--timer", "3", "--prescaler", "1:4"}},
    {"Timer5 of a device with Timer4..Timer6, the match timers remembered",
     {"--device",       "PIC18F26K22", "--preset",     "10",  "--timer",     "4",
      "--prescaler",    "1:16",        "--postscaler", "1:7", "--slide",     "200",
      "--pr2-adjust",   "on",          "--timer",      "6",   "--prescaler", "1:4",
      "--isr-overhead", "9",           "--timer",      "5",   "--prescaler", "1:8",
      "--slide",        "40000",       "--fosc4",      "on"}},
    {"Timer4 of a device without Timer5",
     {"--device", "PIC16F1825", "--timer", "4", "--prescaler", "1:64", "--postscaler", "1:3"}},
    {"Fosc/4 memory that survives a reset",
     {"--timer", "1", "--fosc4", "on", "--timer", "0", "--reset"}},
};

TEST_F(ConfigurationFiles, LoadBringsBackTheSavedWindowAndWhatEachTimerRemembers) {
  for (const auto& c : kRoundTrips) {
    SCOPED_TRACE(c.name);
    const std::string file = PathOf("round.json");
    const CliRun saved = RunCli(With(c.actions, {"--save", file}));
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(RunJson({"--load", file})["controls"], RunJson(c.actions)["controls"]);
    for (const std::string timer : {"0", "1", "2", "3", "4", "5", "6"}) {
      // A timer the device lacks cannot be selected in either window.
      const CliRun original = RunCli(With(c.actions, {"--timer", timer, "--json"}));
      const CliRun loaded = RunCli({"--load", file, "--timer", timer, "--json"});
      ASSERT_EQ(loaded.status, original.status) << loaded.err;
      if (original.status == 0) {
        EXPECT_EQ(Json::parse(loaded.out)["controls"], Json::parse(original.out)["controls"])
            << "after selecting Timer" << timer;
      }
    }
    // Saved again after loading, the file is the same.
    const std::string again = PathOf("again.json");
    ASSERT_EQ(RunCli({"--load", file, "--save", again}).status, 0);
    EXPECT_EQ(Read(again), Read(file));
  }
}

TEST_F(ConfigurationFiles, LoadIsAnActionInOrderWithTheOthers) {
  const std::string file = PathOf("timer2.json");
  ASSERT_EQ(RunCli({"--timer", "2", "--prescaler", "1:16", "--save", file}).status, 0);
  // What comes before is replaced, what comes after applies to the loaded window.
  EXPECT_EQ(RunJson({"--osc", "8", "--lang", "mikroC", "--load", file, "--postscaler",
                     "1:3"})["controls"],
            RunJson({"--timer", "2", "--prescaler", "1:16", "--postscaler", "1:3"})["controls"]);
}

std::string SavedText(const std::vector<std::string>& actions) {
  const std::string path = (fs::temp_directory_path() / "tw-config-saved.json").string();
  EXPECT_EQ(RunCli(With(actions, {"--save", path})).status, 0);
  std::ostringstream text;
  {
    // Closed before the removal: Windows removes no file that is open.
    std::ifstream in(path, std::ios::binary);
    text << in.rdbuf();
  }
  fs::remove(path);
  return text.str();
}

// The saved defaults with one member replaced: `from` must occur in the text.
std::string Edited(const std::string& text, const std::string& from, const std::string& to) {
  std::string edited = text;
  const std::size_t at = edited.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) {
    edited.replace(at, from.size(), to);
  }
  return edited;
}

TEST_F(ConfigurationFiles, RefusesWhatIsNotAConfigurationTheWindowCanTake) {
  const std::string good = SavedText({"--timer", "1"});
  const struct {
    const char* name;
    std::string text;
    std::string problem;
  } cases[] = {
      {"empty", "", "it is not JSON (line 1, column 1)"},
      {"not JSON", "format=tickwright\n", "it is not JSON (line 1, column "},
      {"truncated", good.substr(0, good.size() / 2), "it is not JSON"},
      {"an array", "[1, 2]", "it is not a Tickwright configuration (no JSON object)"},
      {"foreign JSON", "{\"name\": \"x\"}",
       "it is not a Tickwright configuration (\"format\" is not \"tickwright-configuration\")"},
      {"future version", Edited(good, "\"version\": 1", "\"version\": 2"),
       "it was written by a newer Tickwright (format version 2; this one reads version 1)"},
      {"version zero", Edited(good, "\"version\": 1", "\"version\": 0"),
       "format version 0 does not exist"},
      {"unknown key", Edited(good, "\"fosc4\": false,", "\"fosc4\": false, \"colour\": 1,"),
       "unknown key \"colour\""},
      {"missing key", Edited(good, "\"language\": \"mikroBasic\",", ""), "\"language\" is missing"},
      {"wrong kind", Edited(good, "\"timer\": 1", "\"timer\": \"1\""),
       "\"timer\" must be a whole number"},
      {"timer out of range", Edited(good, "\"timer\": 1", "\"timer\": 7"),
       "\"timer\" must be 0..6"},
      {"prescaler not in the timer's list",
       Edited(good, "\"prescaler\": \"1:1\"", "\"prescaler\": \"1:16\""),
       "the window cannot take prescaler \"1:16\" (the window shows \"1:1\")"},
      {"preload beyond the register", Edited(good, "\"preload\": 0", "\"preload\": 65536"),
       "\"preload\" must be 0..65535"},
      {"unit that does not exist", Edited(good, "\"period\": \"ns\"", "\"period\": \"min\""),
       "\"units.period\" \"min\" is not one of"},
      {"oscillator text the box corrects",
       Edited(good, "\"oscillator\": \"4\"", "\"oscillator\": \"abc\""),
       "the window cannot take oscillator \"abc\" (the window shows \"4\")"},
      {"ISR timeout beyond its slider",
       Edited(good, "\"isrTimeout\": \"0\"", "\"isrTimeout\": \"99\""),
       "the window cannot take isrTimeout \"99\" (the window shows \"15\")"},
      {"remembered timeout beyond its slider",
       Edited(good,
              "\"Timer2\": {\n      \"prescaler\": \"1:1\",\n      \"postscaler\": \"1:1\",\n      "
              "\"isrTimeout\": \"0\"",
              "\"Timer2\": {\n      \"prescaler\": \"1:1\",\n      \"postscaler\": \"1:1\",\n      "
              "\"isrTimeout\": \"16\""),
       "the window cannot take otherTimers.Timer2.isrTimeout \"16\" (the window shows \"15\")"},
      {"a timer's memory missing", Edited(good, "\"Timer3\"", "\"Timer4\""),
       "\"otherTimers.Timer3\" is missing"},
      {"nested too deeply", std::string(100, '[') + std::string(100, ']'),
       "it is not a Tickwright configuration (nested too deeply)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Write("bad.json", c.text);
    const CliRun run = RunCli({"--load", file, "--json"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    const std::string prefix = "tickwright-cli: --load " + file + ": ";
    EXPECT_EQ(run.err.substr(0, prefix.size() + c.problem.size()), prefix + c.problem) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
  }
  // Files that cannot be read at all.
  for (const std::string& path : {PathOf("missing.json"), folder_.string()}) {
    const CliRun run = RunCli({"--load", path});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
  }
}

// Files an attacker or an unlucky user hands to --load: each is refused with exit 3, nothing on
// standard output and one line on standard error that holds no byte a terminal acts on.
TEST_F(ConfigurationFiles, HostileFilesAreRefusedWithOneSafeLine) {
  const std::string good = SavedText({});
  std::string manyKeys = "{";
  for (int key = 0; manyKeys.size() < (1 << 20) - 16; ++key) {
    manyKeys += (key == 0 ? "\"" : ",\"") + std::to_string(key) + "\":0";
  }
  manyKeys += "}";
  const struct {
    const char* name;
    std::string text;
    std::string problem;
  } cases[] = {
      {"a number beyond a double", "1e400", "it holds a number out of range (line 1, column 5)"},
      {"a negative one", "-1e400", "it holds a number out of range"},
      {"a 400-digit integer", std::string(400, '9'), "it holds a number out of range"},
      {"a preload beyond a double", Edited(good, "\"preload\": 0", "\"preload\": 1e400"),
       "it holds a number out of range (line 12, column 18)"},
      {"a preload beyond 64 bits",
       Edited(good, "\"preload\": 0", "\"preload\": 18446744073709551616"),
       "\"preload\" must be a whole number"},
      {"bytes after a NUL", good + std::string(1, '\0') + "{{{",
       "it is not JSON (a NUL byte at line 59, column 1)"},
      {"trailing data", good + "{}", "it is not JSON (line 59, column 1)"},
      {"a key given twice", Edited(good, "\"preload\": 0,", "\"preload\": 0, \"preload\": 200,"),
       "it is not a Tickwright configuration (the key \"preload\" is given twice)"},
      {"a nested key given twice",
       Edited(good, "\"rankByChip\": false", "\"rankByChip\": false, \"rankByChip\": true"),
       "it is not a Tickwright configuration (the key \"candidates.rankByChip\" is given twice)"},
      {"a key that is an escape sequence",
       Edited(good, "\"fosc4\": false,",
              "\"fosc4\": false, \"\\u001b]0;X\\u0007\\nsecond\\u202e\": 1,"),
       "unknown key \"\\x1b]0;X\\x07\\x0asecond\\u202e\""},
      {"a value that is an escape sequence", Edited(good, "\"mikroBasic\"", "\"\\u001b[2J\\r\""),
       "\"language\" \"\\x1b[2J\\x0d\" is not one of"},
      {"a million bytes of keys", manyKeys,
       "it is not a Tickwright configuration (\"format\" is not"},
      {"a text longer than its box",
       Edited(good, "\"isrOverhead\": \"0\"",
              "\"isrOverhead\": \"" + std::string(40000, '0') + "100\""),
       "the window cannot take isrOverhead \"" + std::string(200, '0') +
           "...\" (40003 characters) (the window shows \"" + std::string(200, '0') +
           "...\" (32767 characters))"},
      {"a device name of a megabyte",
       Edited(good, "\"Any PIC16\"", "\"" + std::string(900000, 'D') + "\""),
       "the window cannot take device \"" + std::string(200, 'D') +
           "...\" (900000 characters) (the window shows \"Any PIC16\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Write("hostile.json", c.text);
    const CliRun run = RunCli({"--load", file, "--json"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    const std::string prefix = "tickwright-cli: --load " + file + ": ";
    EXPECT_EQ(run.err.substr(0, prefix.size() + c.problem.size()), prefix + c.problem)
        << run.err.substr(0, 600);
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
    EXPECT_LT(run.err.size(), 1000u);
    for (const char control : {'\x1b', '\x07', '\r', '\0'}) {
      EXPECT_EQ(run.err.find(control), std::string::npos) << static_cast<int>(control);
    }
  }
#ifndef _WIN32
  // A FIFO would wait for a writer for ever; a device is no file.
  ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0644), 0);
  for (const auto& [path, problem] : std::vector<std::pair<std::string, std::string>>{
           {PathOf("pipe"), "it is a FIFO (a named pipe)"}, {"/dev/zero", "it is a device"}}) {
    const CliRun run = RunCli({"--load", path});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "tickwright-cli: --load " + path + ": " + problem + "\n");
  }
#endif
}

#ifndef _WIN32
// What --save meets where the file is to go. Each scene is built in an empty folder; the save
// either refuses with its line and exit 3 or succeeds, and never touches the victim's text.
TEST_F(ConfigurationFiles, HostileSavesReplaceOnlyTheFileNamed) {
  const struct {
    const char* name;
    std::function<std::string(const ConfigurationFiles&)> scene;  // the name to save as
    std::string problem;                                          // "" for a save that succeeds
  } cases[] = {
      {"a FIFO",
       [](const ConfigurationFiles& t) {
         ::mkfifo(t.PathOf("pipe").c_str(), 0644);
         return t.PathOf("pipe");
       },
       "it is a FIFO (a named pipe)"},
      {"a link to a device",
       [](const ConfigurationFiles& t) {
         fs::create_symlink("/dev/null", t.PathOf("null"));
         return t.PathOf("null");
       },
       "it is a device"},
      {"a character device made here",
       [](const ConfigurationFiles& t) {
         // Only the superuser makes one; otherwise the name is a FIFO, refused as well.
         if (::mknod(t.PathOf("dev").c_str(), S_IFCHR | 0644, makedev(1, 3)) != 0) {
           ::mkfifo(t.PathOf("dev").c_str(), 0644);
         }
         return t.PathOf("dev");
       },
       "it is a"},
      {"a link to nothing",
       [](const ConfigurationFiles& t) {
         fs::create_symlink(t.PathOf("nowhere"), t.PathOf("dangling"));
         return t.PathOf("dangling");
       },
       "it is a symbolic link to a file that does not exist"},
      {"a write-protected file",
       [](const ConfigurationFiles& t) {
         const std::string path = t.Write("f.json", "protected\n");
         fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
         return path;
       },
       "it is write-protected"},
      {"a folder's name with its separator",
       [](const ConfigurationFiles& t) { return t.PathOf("dir/"); },
       "it names a folder (the name ends in a separator)"},
      {"a link to the victim: the victim is written through it",
       [](const ConfigurationFiles& t) {
         fs::create_symlink(t.PathOf("victim"), t.PathOf("link.json"));
         return t.PathOf("link.json");
       },
       ""},
      {"a name of 250 characters",
       [](const ConfigurationFiles& t) { return t.PathOf(std::string(245, 'n') + ".json"); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(folder_)) {
      fs::remove_all(entry.path());
    }
    Write("victim", "victim\n");
    const std::string path = c.scene(*this);
    const CliRun run = RunCli({"--save", path});
    if (c.problem.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(Read(path).substr(0, 1), "{");
    } else {
      EXPECT_EQ(run.status, 3);
      EXPECT_EQ(run.err.rfind("tickwright-cli: --save " + path + ": " + c.problem, 0), 0u)
          << run.err;
      EXPECT_EQ(Read(PathOf("victim")), "victim\n");
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
}

// A save keeps the old file's permissions; a new file has what the process's mask leaves.
TEST_F(ConfigurationFiles, ASaveKeepsThePermissionsOfTheFile) {
  const std::string secret = Write("secret.json", "old\n");
  fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(RunCli({"--save", secret}).status, 0);
  EXPECT_EQ(fs::status(secret).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  const mode_t mask = ::umask(027);
  ASSERT_EQ(RunCli({"--save", PathOf("new.json")}).status, 0);
  ::umask(mask);
  EXPECT_EQ(fs::status(PathOf("new.json")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
#endif

// The records of Timer4..Timer6 are written only for a device that has those timers, and a file
// may lack them: every file written before they were offered reads as it did.
TEST_F(ConfigurationFiles, TheNewTimersRecordsAreThereOnlyForADeviceThatHasThem) {
  const std::string any = SavedText({"--timer", "1"});
  EXPECT_NE(any.find("\"version\": 1,"), std::string::npos);
  EXPECT_EQ(any.find("Timer4"), std::string::npos);
  const std::string k22 = SavedText({"--device", "PIC18F26K22", "--timer", "5"});
  for (const char* record : {"\"Timer4\": {", "\"Timer6\": {"}) {
    EXPECT_NE(k22.find(record), std::string::npos) << record;
  }
  EXPECT_EQ(k22.find("\"Timer5\": {"), std::string::npos) << "the shown timer has no record";
  // Without them the file loads, and the timers are as a fresh window has them.
  const std::string withoutTimer4 =
      Edited(k22,
             k22.substr(k22.find("    \"Timer4\": {"),
                        k22.find("    \"Timer6\": {") - k22.find("    \"Timer4\": {")),
             "");
  const std::string file = Write("old.json", withoutTimer4);
  EXPECT_EQ(RunJson({"--load", file, "--timer", "4"})["controls"],
            RunJson({"--device", "PIC18F26K22", "--timer", "4"})["controls"]);
  // A device without Timer5 cannot show it.
  const CliRun refused =
      RunCli({"--load", Write("f2520.json", Edited(k22, "\"PIC18F26K22\"", "\"PIC18F2520\""))});
  EXPECT_EQ(refused.status, 3);
  EXPECT_NE(refused.err.find("the window cannot take timer 5 (the window shows 0)"),
            std::string::npos)
      << refused.err;
}

TEST_F(ConfigurationFiles, ARefusedFileLeavesTheWindowAsItWas) {
  Session session;
  for (const auto& [option, argument] : std::vector<std::pair<std::string, std::string>>{
           {"--timer", "2"}, {"--prescaler", "1:4"}, {"--slide", "200"}}) {
    ASSERT_TRUE(FindActionOption(option)->perform(session, argument).empty());
  }
  const std::string before = BuildJson(session);
  const config::Configuration remembered = session.Form().CaptureConfiguration();
  const std::string good = SavedText({"--timer", "1", "--prescaler", "1:8"});
  for (const std::string& text :
       {std::string("{"), Edited(good, "\"isrTimeout\": \"0\"", "\"isrTimeout\": \"x\""),
        Edited(good, "\"isrOverhead\": \"0\",\n      \"tmr0Adjust\"",
               "\"isrOverhead\": \"40000\",\n      \"tmr0Adjust\"")}) {
    EXPECT_NE(session.Form().LoadConfigurationFile(Write("bad.json", text)), "");
    EXPECT_EQ(BuildJson(session), before);
    EXPECT_EQ(session.Form().CaptureConfiguration(), remembered);
  }
}

#ifndef _WIN32
// The driver under bash, with a file size limit and a folder without write permission.
TEST_F(ConfigurationFiles, ASaveThatFailsSaysWhyAndLeavesTheOldFile) {
  const std::string old = Write("kept.json", "old\n");
  const std::string cli = TW_CLI_PATH;
  struct Case {
    const char* name;
    std::string command;
    std::string problem;
  };
  std::vector<Case> cases = {
      {"a folder", cli + " --save " + folder_.string(), "it is a folder"},
      {"a folder that does not exist", cli + " --save " + PathOf("no/such.json"), "does not exist"},
      // A file size limit of 1 KiB: the configuration is larger.
      {"a full disk", "ulimit -f 1; exec " + cli + " --save " + old, "File too large"},
  };
  if (geteuid() != 0) {
    // The superuser writes into any folder, so this case needs an ordinary user.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    cases.push_back(
        {"a folder that cannot be written", cli + " --save " + old, "cannot write in the folder"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string err = PathOf("err.txt");
    const std::string out =
        testing::ShellOutput("bash -c '" + c.command + "' 2>" +
                             (geteuid() != 0 ? "/dev/null" : err) + "; echo \"exit $?\"");
    EXPECT_EQ(out, "exit 3\n");
    if (geteuid() == 0) {
      const std::string line = Read(err);
      EXPECT_NE(line.find(c.problem), std::string::npos) << line;
      EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
      fs::remove(err);
    }
    EXPECT_EQ(Read(old), "old\n");
  }
  fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
  // No temporary file is left behind.
  EXPECT_EQ(Files(), std::vector<std::string>{"kept.json"});
}
#endif

// A name beyond ASCII, as people name their files: the folder then holds a file of exactly that
// name (on Windows the name is UTF-16 there, whatever the system's code page), and it opens
// again. The driver started as a process takes the name from its command line.
TEST_F(ConfigurationFiles, ANameBeyondAsciiIsTheFilesName) {
  const std::string name = "Z\xC3\xA4hler \xC2\xB5s \xCE\xBC.json";
  const std::string path = folder_.string() + "/" + name;
  const tw::testing::ProcessRun saved =
      tw::testing::RunProcess(TW_CLI_PATH, {"--timer", "2", "--prescaler", "1:4", "--save", path});
  ASSERT_TRUE(saved.started);
  EXPECT_EQ(saved.status, 0) << saved.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    const std::u8string shown = entry.path().filename().u8string();
    names.emplace_back(shown.begin(), shown.end());
  }
  EXPECT_EQ(names, std::vector<std::string>{name});
  EXPECT_EQ(RunJson({"--load", path})["controls"],
            RunJson({"--timer", "2", "--prescaler", "1:4"})["controls"]);
}

TEST_F(ConfigurationFiles, TheDocumentedExampleOpensAsDescribed) {
  const std::string doc =
      Read((fs::path(TW_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "docs" /
            "CONFIGURATION.md")
               .string());
  const std::size_t start = doc.find("```json\n");
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = doc.find("```", start + 8);
  const std::string file = Write("example.json", doc.substr(start + 8, end - start - 8));
  const std::vector<std::string> actions = {
      "--preset",       "10",  "--timer", "2", "--prescaler", "1:4", "--postscaler", "1:5",
      "--slide",        "250", "--timer", "1", "--prescaler", "1:8", "--slide",      "40000",
      "--isr-overhead", "12",  "--timer", "2"};
  EXPECT_EQ(RunJson({"--load", file})["controls"], RunJson(actions)["controls"]);
  EXPECT_EQ(RunJson({"--load", file, "--timer", "1"})["controls"],
            RunJson(With(actions, {"--timer", "1"}))["controls"]);
}

// A CSV record split into its fields (quotes undone).
std::vector<std::string> CsvFields(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

TEST(DriverCsv, ParsesBackToTheJsonCandidates) {
  for (const std::vector<std::string>& actions :
       {std::vector<std::string>{"--preset", "10", "--timer", "2", "--wanted-period", "1ms"},
        std::vector<std::string>{"--fosc4", "on", "--wanted-frequency", "3kHz"},
        std::vector<std::string>{"--wanted-period", "100ms"}}) {
    const CliRun run = RunCli(With(actions, {"--candidates", "--csv"}));
    ASSERT_EQ(run.status, 0) << run.err;
    Json rows = RunJson(With(actions, {"--candidates"}))["candidates"];
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < run.out.size();) {
      const std::size_t end = run.out.find("\r\n", start);
      ASSERT_NE(end, std::string::npos) << "every record ends with CR LF";
      lines.push_back(run.out.substr(start, end - start));
      start = end + 2;
    }
    ASSERT_EQ(lines.size(), rows.size() + 1);
    const std::vector<std::string> header = CsvFields(lines[0]);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::vector<std::string> fields = CsvFields(lines[i + 1]);
      ASSERT_EQ(fields.size(), header.size());
      Json parsed = Json::object();
      for (std::size_t f = 0; f < fields.size(); ++f) {
        const Json& expected = rows[i][header[f]];
        if (expected.is_string()) {
          parsed[header[f]] = fields[f];
        } else if (expected.is_null()) {
          parsed[header[f]] = fields[f].empty() ? Json(nullptr) : Json(fields[f]);
        } else {
          parsed[header[f]] = Json::parse(fields[f], nullptr, false);
        }
      }
      EXPECT_EQ(parsed, rows[i]) << lines[i + 1];
    }
  }
  EXPECT_EQ(RunCli({"--candidates", "--csv"}).out,
            "row,prescaler,postscaler,registerValue,registerHex,periodNs,frequencyHz,"
            "errorPercent,errorPpm,chipPeriodNs,chipErrorPercent,exact,clamped,search\r\n");
  EXPECT_EQ(RunCli({"--csv"}).status, 2);
  EXPECT_EQ(RunCli({"--candidates", "--csv", "--json"}).status, 2);
  // An error beyond every double is "inf" in its cell, not JSON's null.
  const CliRun tiny =
      RunCli({"--osc", "1e-300", "--timer", "2", "--wanted-period", "1", "--candidates", "--csv"});
  EXPECT_NE(tiny.out.find("\r\n1,1:1,1:1,0,0,3.9999999999999994e+303,2.5e-295,4e+305,inf,"),
            std::string::npos)
      << tiny.out.substr(0, 300);
}

}  // namespace
}  // namespace tw::cli
