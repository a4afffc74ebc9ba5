// The driver's device options: --devices, --device NAME and the "device" of --json.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/app/CliRun.h"

namespace tw::cli {
namespace {

using testing::RunCli;
using testing::RunJson;

TEST(DriverDevices, ListsTheSupportedNamesOnePerLine) {
  const testing::CliRun run = RunCli({"--devices"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  std::istringstream lines(run.out);
  std::vector<std::string> names;
  for (std::string line; std::getline(lines, line);) {
    names.push_back(line);
  }
  ASSERT_EQ(names.size(), 19u);
  EXPECT_EQ(names.front(), "PIC16F84");
  EXPECT_EQ(names.back(), "PIC18F26K22");
  EXPECT_NE(std::find(names.begin(), names.end(), "PIC16F1825"), names.end());
}

TEST(DriverDevices, ChoosesByNameInAnyCaseAndTheSeriesByAny) {
  const struct {
    std::string argument, device;
    bool pic18;
  } rows[] = {{"pic18f4550", "PIC18F4550", true},
              {"16f628a", "PIC16F628A", false},
              {"any18", "Any PIC18", true},
              {"ANY16", "Any PIC16", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.argument);
    const Json state = RunJson({"--device", row.argument});
    EXPECT_EQ(state["device"], row.device);
    EXPECT_EQ(state["controls"]["opPIC18"]["value"], row.pic18);
  }
  EXPECT_EQ(RunJson({})["device"], "Any PIC16");
}

TEST(DriverDevices, TheSeriesButtonsAndTheDeviceBoxAgree) {
  const struct {
    std::vector<std::string> arguments;
    std::string device;
  } rows[] = {{{"--series", "18"}, "Any PIC18"},
              {{"--series", "18", "--series", "16"}, "Any PIC16"},
              {{"--timer", "3"}, "Any PIC18"},
              {{"--device", "any16", "--timer", "3"}, "Any PIC18"},
              {{"--device", "PIC18F2620", "--series", "18"}, "PIC18F2620"},
              {{"--device", "PIC18F2620", "--series", "16"}, "Any PIC16"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.arguments.size());
    const Json state = RunJson(row.arguments);
    EXPECT_EQ(state["controls"]["cbDevice"]["text"], row.device);
    EXPECT_EQ(state["device"], row.device);
  }
}

TEST(DriverDevices, AnUnknownNameIsAUsageErrorNamingTheClosestDevice) {
  const testing::CliRun run = RunCli({"--device", "PIC16F877", "--json"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "tickwright-cli: --device PIC16F877: no such device; the closest supported one is "
            "PIC16F877A (see --devices)\n");
}

TEST(DriverDevices, TheDeviceWritesItsNamesAndRefusesTimersItLacks) {
  const testing::CliRun listing =
      RunCli({"--device", "PIC16F1823", "--timer", "1", "--listing", "1"});
  EXPECT_EQ(listing.status, 0) << listing.err;
  EXPECT_NE(listing.out.find("T1CON.TMR1CS1 = 0 "), std::string::npos) << listing.out;
  const testing::CliRun refused = RunCli({"--device", "PIC16F84", "--timer", "2"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("disabled"), std::string::npos) << refused.err;
}

// The enhanced mid-range Timer2 has four prescalers that quadruple: the search walks up to
// 1:64 and then to the first postscaler whose full range is longer than wanted.
TEST(DriverDevices, TheSearchUsesTheDevicesTimer2Prescalers) {
  const Json state =
      RunJson({"--device", "PIC16F1823", "--timer", "2", "--search-period", "100ms"});
  EXPECT_EQ(state["controls"]["cbPre"]["text"], "1:64");
  EXPECT_EQ(state["controls"]["cbPost"]["text"], "1:7");
  EXPECT_EQ(state["controls"]["txtRegVal"]["text"], "223");
  EXPECT_EQ(state["controls"]["lblMax"]["caption"], "262.144");  // ms: 256 x 64 x 16 us
}

// The chip line and the program are the chosen device's: its name, include file and pin.
TEST(DriverDevices, TheChipAndTheProgramFollowTheDevice) {
  const Json state = RunJson({"--device", "PIC16F1823", "--timer", "1", "--fosc4", "on"});
  EXPECT_EQ(state["chip"]["device"], "PIC16F1823");
  const testing::CliRun program =
      RunCli({"--device", "PIC16F1823", "--timer", "1", "--fosc4", "on", "--program", "asm"});
  EXPECT_EQ(program.status, 0) << program.err;
  for (const char* piece :
       {"list    p=16f1823", "#include <p16f1823.inc>", "__config _CONFIG1, _FOSC_XT & _WDTE_OFF",
        "bsf     T1CON, NOT_T1SYNC", "xorwf   PORTC, F", "RC5 shows the period"}) {
    EXPECT_NE(program.out.find(piece), std::string::npos) << piece << "\n" << program.out;
  }
  EXPECT_EQ(RunJson({"--device", "any18"})["chip"]["device"], "PIC18F4520");
}

// Timer4..Timer6 through the driver: Timer4 and Timer6 give Timer2's period for the same inputs,
// Timer5 gives Timer1's; "timer" in --json names the selected one.
TEST(DriverDevices, TheNewTimersCountAsTheirOlderTwins) {
  const struct {
    std::string device;
    int timer, twin;
    std::vector<std::string> inputs;
  } rows[] = {
      {"PIC18F26K22", 4, 2, {"--prescaler", "1:4", "--postscaler", "1:5", "--preload", "249"}},
      {"PIC18F26K22", 6, 2, {"--prescaler", "1:16", "--postscaler", "1:16", "--preload", "255"}},
      {"PIC16F1825", 4, 2, {"--prescaler", "1:64", "--postscaler", "1:3", "--preload", "10"}},
      {"PIC16F1825", 6, 2, {"--prescaler", "1:1", "--preload", "0", "--pr2-adjust", "on"}},
      {"PIC18F26K22", 5, 1, {"--prescaler", "1:8", "--preload", "40000", "--fosc4", "on"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.device + " Timer" + std::to_string(row.timer));
    const auto state = [&row](int timer) {
      std::vector<std::string> args = {"--device", row.device, "--osc",
                                       "20000000", "--timer",  std::to_string(timer)};
      args.insert(args.end(), row.inputs.begin(), row.inputs.end());
      return RunJson(args);
    };
    Json mine = state(row.timer);
    Json twin = state(row.twin);
    EXPECT_EQ(mine["timer"], row.timer);
    EXPECT_EQ(twin["timer"], row.twin);
    for (const char* label : {"lblInterrupt", "lblHz", "lblToInterrupt"}) {
      EXPECT_EQ(mine["controls"][label]["caption"], twin["controls"][label]["caption"]) << label;
    }
    EXPECT_EQ(mine["controls"]["Ts1"]["value"], row.timer + 1);
  }
}

TEST(DriverDevices, ATimerOrTabTheWindowDoesNotOfferIsAUsageError) {
  const struct {
    std::vector<std::string> args;
    std::string error;
  } rows[] = {
      {{"--timer", "4"}, "--timer 4: cannot click opTmr(4) \"Timer4\": it is hidden"},
      {{"--device", "PIC16F1825", "--timer", "5"},
       "--timer 5: cannot click opTmr(5) \"Timer5\": it is hidden"},
      {{"--device", "PIC18F26K22", "--device", "any18", "--timer", "6"},
       "--timer 6: cannot click opTmr(6) \"Timer6\": it is hidden"},
      {{"--timer", "7"}, "--timer 7: expected a timer number 0..6"},
      {{"--tab", "5"}, "--tab 5: cannot click Ts1 \"TIMER5\": it is hidden"},
  };
  for (const auto& row : rows) {
    const testing::CliRun run = RunCli(row.args);
    EXPECT_EQ(run.status, 2) << row.error;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tickwright-cli: " + row.error + "\n");
  }
  // With "Any" the tab strip shows the four tabs it always had.
  EXPECT_EQ(RunJson({})["controls"]["Ts1"]["visibleItems"].size(), 4u);
  EXPECT_EQ(RunJson({"--device", "PIC16F1825"})["controls"]["Ts1"]["visibleItems"],
            Json::parse(R"(["TIMER0", "TIMER1", "TIMER2", "TIMER3", "TIMER4", "TIMER6"])"));
}

}  // namespace
}  // namespace tw::cli
