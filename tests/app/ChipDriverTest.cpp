// The chip line through the driver: "chip" in --json, --chip, --chip-remedy, and the chip's
// columns and ranking of --candidates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/app/CliRun.h"

namespace tw::cli {
namespace {

using testing::CliRun;
using testing::Keys;
using testing::RunCli;
using testing::RunJson;

// Timer2 at 20 MHz with Fosc/4, 1:4, 1:5, PR2 250: the window counts 250, the chip 251.
const std::vector<std::string> kTimer2Pr2Of250 = {"--preset",    "10",  "--fosc4",      "on",
                                                  "--timer",     "2",   "--postscaler", "1:5",
                                                  "--prescaler", "1:4", "--preload",    "250"};

TEST(DriverChip, JsonAtTheDefaultsShowsTheFosc4Trap) {
  Json document = RunJson({});
  const Json& chip = document["chip"];
  EXPECT_EQ(Keys(chip),
            (std::vector<std::string>{"device", "clock", "interrupts", "cycles", "periodNs",
                                      "shownPeriodNs", "errorPercent", "causes", "text"}));
  EXPECT_EQ(chip["device"], "PIC16F877A");
  EXPECT_EQ(chip["clock"], "Fosc/4");
  EXPECT_EQ(chip["interrupts"], true);
  EXPECT_EQ(chip["cycles"], 256);
  EXPECT_EQ(chip["periodNs"], 256000);
  EXPECT_EQ(chip["shownPeriodNs"], 64000);
  EXPECT_EQ(chip["errorPercent"], 300);
  EXPECT_EQ(chip["causes"], Json::array({"timer0-counts-fosc4"}));
  // The words are the window's own.
  EXPECT_EQ(chip["text"], document["controls"]["lblChipCauses"]["caption"]);
  EXPECT_EQ(document["controls"]["lblChipPeriod"]["caption"], "256,000");
  EXPECT_EQ(document["controls"]["cmdChipRemedy"]["visible"], true);
}

TEST(DriverChip, JsonFollowsTheSettings) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    Json cycles;
    const char* clock;
    bool interrupts;
    const char* cause;  // one of the causes; nullptr: none at all
  } cases[] = {
      {"Timer2 counts PR2 + 1", kTimer2Pr2Of250, 251 * 4 * 5, "Fosc/4", true,
       "timer2-counts-pr2-plus-1"},
      {"20 MHz with Fosc/4 agrees",
       {"--preset", "10", "--fosc4", "on"},
       256,
       "Fosc/4",
       true,
       nullptr},
      {"Timer1 without Fosc/4 counts its pin",
       {"--timer", "1"},
       nullptr,
       "external",
       true,
       "external-clock"},
      {"PR2 = 0 switches Timer2 off",
       {"--fosc4", "on", "--timer", "2", "--preload", "0"},
       nullptr,
       "Fosc/4",
       false,
       "timer2-off"},
      {"PIC18 names its device", {"--series", "18", "--fosc4", "on"}, 256, "Fosc/4", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json document = RunJson(c.args);
    const Json& chip = document["chip"];
    EXPECT_EQ(chip["cycles"], c.cycles);
    EXPECT_EQ(chip["clock"], c.clock);
    EXPECT_EQ(chip["interrupts"], c.interrupts);
    if (c.cause == nullptr) {
      EXPECT_TRUE(chip["causes"].empty()) << chip["causes"].dump();
      EXPECT_EQ(chip["errorPercent"], 0);
    } else {
      EXPECT_NE(std::find(chip["causes"].begin(), chip["causes"].end(), c.cause),
                chip["causes"].end())
          << chip["causes"].dump();
    }
    if (!c.interrupts) {
      EXPECT_TRUE(chip["periodNs"].is_null());
      EXPECT_TRUE(chip["errorPercent"].is_null());
    }
  }
  EXPECT_EQ(RunJson({"--series", "18"})["chip"]["device"], "PIC18F4520");
}

TEST(DriverChip, AnOscillatorWithoutAPeriodKeepsTheCyclesAndShowsDashes) {
  // 1e-320 Hz makes the period infinite, 1e308 MHz makes it 0, a negative clock makes it
  // negative: none is a period of the chip, and the line says so with the window's dashes
  // rather than "interrupts lost".
  for (const char* oscillator : {"1e-320", "1e308", "-4"}) {
    SCOPED_TRACE(oscillator);
    Json document = RunJson({"--osc", oscillator, "--fosc4", "on"});
    const Json& chip = document["chip"];
    EXPECT_EQ(chip["cycles"], 256);
    EXPECT_TRUE(chip["periodNs"].is_null());
    EXPECT_TRUE(chip["errorPercent"].is_null());
    EXPECT_EQ(document["controls"]["lblChipPeriod"]["caption"], "---");
    EXPECT_EQ(document["controls"]["lblChipUnit"]["visible"], false);
  }
}

TEST(DriverChip, PrintsTheChipLineAndClicksItsRemedy) {
  CliRun run = RunCli({"--chip"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "On the chip (PIC16F877A): 256,000 ns (+300.00 %)\n"
            "the listing counts the instruction clock Fosc/4: tick Fosc/4: to compute with it\n"
            "[Tick Fosc/4]\n");
  // The default report holds the same lines under the results.
  EXPECT_NE(RunCli({}).out.find(run.out), std::string::npos);

  run = RunCli({"--chip-remedy", "--chip"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "On the chip (PIC16F877A): 256,000 ns (0 %)\nthe chip runs as shown\n");

  Json fixed = RunJson([] {
    std::vector<std::string> args = kTimer2Pr2Of250;
    args.emplace_back("--chip-remedy");
    return args;
  }());
  EXPECT_EQ(fixed["controls"]["chkPR2"]["value"], 1);
  EXPECT_EQ(fixed["chip"]["errorPercent"], 0);

  // With nothing to mend there is no button to click.
  run = RunCli({"--fosc4", "on", "--chip-remedy"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "tickwright-cli: --chip-remedy: cannot click cmdChipRemedy: it is hidden\n");
}

TEST(DriverChip, WithAWantedPeriodTheRemedyBringsTheChipToIt) {
  const std::vector<std::string> search = {"--preset", "10", "--fosc4",         "on",
                                           "--timer",  "2",  "--search-period", "1ms"};
  std::vector<std::string> args = search;
  args.emplace_back("--chip");
  CliRun run = RunCli(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "On the chip (PIC16F877A): 1.004 ms (+0.40 %)\n"
            "Timer2 counts PR2 + 1; the chip is +0.40 % off the wanted 1 ms\n"
            "[Use PR2 = 249: the chip makes 1.00 ms]\n");
  args.insert(args.end() - 1, "--chip-remedy");
  run = RunCli(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "On the chip (PIC16F877A): 1.00 ms (+0.401606 %)\n"
            "Timer2 counts PR2 + 1; the chip makes the wanted 1 ms\n");
}

TEST(DriverChip, ChipExcludesTheOtherOutputs) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--chip", "--json"},
                                               {"--json", "--chip"},
                                               {"--chip", "--listing"},
                                               {"--candidates", "--chip"}}) {
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 2) << args[0] << " " << args[1];
    EXPECT_NE(run.err.find("cannot be combined with"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(DriverChip, CandidatesGainTheChipAndRankByIt) {
  const std::vector<std::string> oneMs = {"--preset", "10", "--fosc4",         "on",
                                          "--timer",  "2",  "--wanted-period", "1ms"};
  const auto with = [&oneMs](std::initializer_list<std::string> more) {
    std::vector<std::string> args = oneMs;
    args.insert(args.end(), more);
    return args;
  };
  Json window = RunJson(with({"--candidates"}));
  const Json& best = window["candidates"][0];
  EXPECT_EQ(best["registerValue"], 250);
  EXPECT_EQ(best["chipPeriodNs"], 1004000);
  EXPECT_NEAR(best["chipErrorPercent"].get<double>(), 0.4, 1e-9);

  Json chip = RunJson(with({"--rank-by-chip", "on", "--candidates"}));
  const Json& first = chip["candidates"][0];
  EXPECT_EQ(first["prescaler"], "1:4");
  EXPECT_EQ(first["postscaler"], "1:5");
  EXPECT_EQ(first["registerValue"], 249);
  EXPECT_EQ(first["chipPeriodNs"], 1000000);
  EXPECT_EQ(first["chipErrorPercent"], 0);
  // The chip's errors run from the smallest.
  double previous = 0;
  for (const Json& row : chip["candidates"]) {
    const double error = std::abs(row["chipErrorPercent"].get<double>());
    EXPECT_GE(error, previous) << row.dump();
    previous = error;
  }

  // Apply takes the ranking in force; off again, the window's value comes back.
  Json applied = RunJson(with({"--rank-by-chip", "on", "--apply-candidate", "1"}));
  EXPECT_EQ(applied["controls"]["sl1"]["value"], 249);
  EXPECT_EQ(applied["chip"]["periodNs"], 1000000);
  Json back =
      RunJson(with({"--rank-by-chip", "on", "--rank-by-chip", "off", "--apply-candidate", "1"}));
  EXPECT_EQ(back["controls"]["sl1"]["value"], 250);

  EXPECT_EQ(RunCli({"--rank-by-chip", "maybe"}).status, 2);
}

}  // namespace
}  // namespace tw::cli
