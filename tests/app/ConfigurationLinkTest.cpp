// The configuration in a link: what --link prints opens the same window again, a link stores only
// what differs from a window just started, and a link the reader cannot take says why.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli/Actions.h"
#include "app/cli/Session.h"
#include "config/ConfigurationLink.h"
#include "tests/app/CliRun.h"

namespace tw::cli {
namespace {

using testing::RunCli;

// The window after the actions, each an option and its argument as the driver takes them.
void Perform(Session& session, const std::vector<std::pair<std::string, std::string>>& actions) {
  for (const auto& [option, argument] : actions) {
    ASSERT_EQ(FindActionOption(option)->perform(session, argument), "") << option;
  }
}

TEST(ConfigurationLink, TakesItsDifferencesFromTheFileOfAWindowJustStarted) {
  const Session session;
  EXPECT_EQ(config::WriteConfiguration(session.Form().CaptureConfiguration()),
            config::StartConfigurationText());
  EXPECT_EQ(RunCli({"--link"}).out, "tickwright.html#c=1.e30\n");
}

TEST(ConfigurationLink, OpensTheWindowItWasWrittenFrom) {
  const std::vector<std::vector<std::pair<std::string, std::string>>> cases = {
      {{"--series", "18"},
       {"--device", "PIC18F26K22"},
       {"--timer", "2"},
       {"--prescaler", "1:4"},
       {"--postscaler", "1:10"},
       {"--preload", "99"}},
      {{"--osc", "3.579545"},
       {"--period-unit", "ms"},
       {"--lang", "XC8"},
       {"--wanted-period", "10"},
       {"--rank-by-chip", "on"}},
      {{"--series", "18"},
       {"--device", "PIC18F26K22"},
       {"--timer", "5"},
       {"--mode", "16"},
       {"--timer", "1"},
       {"--isr-timeout", "7"},
       {"--osc", "\xC2\xB5"}},
      {{"--timer", "1"}, {"--fosc4", "on"}, {"--timer", "0"}, {"--tmr0-adjust", "on"}},
  };
  for (const auto& actions : cases) {
    Session written;
    Perform(written, actions);
    const config::Configuration wanted = written.Form().CaptureConfiguration();
    const std::string link = "tickwright.html#" + config::WriteConfigurationLink(wanted);
    const std::string value = link.substr(link.find("c=") + 2);
    for (const std::string& form : {link, link.substr(link.find('#')), value}) {
      const config::ReadResult read = config::ReadConfigurationLink(form);
      ASSERT_TRUE(read.configuration) << form << ": " << read.problem;
      EXPECT_EQ(config::FirstDifference(wanted, *read.configuration), "") << form;
    }
    Session opened;
    EXPECT_EQ(opened.Form().ApplyConfiguration(*config::ReadConfigurationLink(link).configuration),
              "");
    EXPECT_EQ(config::FirstDifference(wanted, opened.Form().CaptureConfiguration()), "") << link;
    // Only URL-safe characters, and far shorter than the file.
    EXPECT_EQ(
        link.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                               "-_.#=:/"),
        std::string::npos);
    EXPECT_LT(link.size(), config::WriteConfiguration(wanted).size() / 2);
  }
}

TEST(ConfigurationLink, RefusesWhatItCannotRead) {
  struct Case {
    const char* name;
    std::string link;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {"empty", "", "it is not a Tickwright link (no form number)"},
      {"no number before the point", "c=x\n1.e30", "it is not a Tickwright link (no form number)"},
      {"too long", "c=1." + std::string(3 << 20, 'A'),
       "it is too long for a Tickwright link (more than 2 MiB)"},
      {"a later form", "c=2.e30",
       "it is a link of form 2, which this Tickwright cannot read (it reads form 1)"},
      {"not base64", "c=1.e3+0",
       "it is not a Tickwright link (the configuration is not URL-safe base64)"},
      {"a length base64 never has", "c=1.e",
       "it is not a Tickwright link (the configuration is not URL-safe base64)"},
      {"not JSON", "c=1.bm9uZQ", "it is not a Tickwright link (the configuration is not JSON)"},
      // {"preload":0,"preload":200}
      {"a key given twice", "c=1.eyJwcmVsb2FkIjowLCJwcmVsb2FkIjoyMDB9",
       "it is not a Tickwright link (the configuration: it is not a Tickwright configuration (the "
       "key \"preload\" is given twice))"},
      {"no object", "c=1.WzFd",
       "it is not a Tickwright link (the configuration is no JSON object)"},
      // {"preload":2e308}
      {"a number out of range", "c=1.eyJwcmVsb2FkIjoyZTMwOH0",
       "it is not a Tickwright link (the configuration holds a number out of range)"},
      // {"a":{"a":{"a":{"a":{"a":{"a":{"a":{"a":{"a":{}}}}}}}}}}
      {"nested too deeply",
       "c=1.eyJhIjp7ImEiOnsiYSI6eyJhIjp7ImEiOnsiYSI6eyJhIjp7ImEiOnsiYSI6e319fX19fX19fX0",
       "it is not a Tickwright link (the configuration is nested too deeply)"},
      // {"timer":9}
      {"a value the file refuses", "c=1.eyJ0aW1lciI6OX0", ""},
      // {"colour":"red"}
      {"a key the file refuses", "c=1.eyJjb2xvdXIiOiJyZWQifQ", ""},
  };
  for (const Case& c : cases) {
    const config::ReadResult read = config::ReadConfigurationLink(c.link);
    EXPECT_FALSE(read.configuration) << c.name;
    EXPECT_FALSE(read.problem.empty()) << c.name;
    if (!c.problem.empty()) {
      EXPECT_EQ(read.problem, c.problem) << c.name;
    }
  }
}

}  // namespace
}  // namespace tw::cli
