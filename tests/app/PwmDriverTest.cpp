#include <gtest/gtest.h>

#include "CliRun.h"

namespace tw::cli::testing {
namespace {

TEST(PwmOptions, TwentyKilohertzOnThePic16F877A) {
  const CliRun run = RunCli({"--device", "PIC16F877A", "--preset", "20 MHz", "--fosc4", "on",
                             "--pwm-frequency", "20kHz", "--pwm-duty", "25%", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json pwm = Json::parse(run.out)["pwm"];
  EXPECT_EQ(pwm["module"], "CCP1");
  EXPECT_EQ(pwm["pin"], "RC2");
  EXPECT_EQ(pwm["pr"], 249);
  EXPECT_EQ(pwm["prescaler"], "1:1");
  EXPECT_EQ(pwm["dutyValue"], 250);
  EXPECT_EQ(pwm["dutyHigh"]["register"], "CCPR1L");
  EXPECT_EQ(pwm["dutyHigh"]["value"], 62);
  EXPECT_EQ(pwm["dutyLow"]["bits"], Json({"CCP1X", "CCP1Y"}));
  EXPECT_EQ(pwm["dutyLow"]["value"], 2);
  EXPECT_EQ(pwm["resolutionBits"], 9.97);
  EXPECT_EQ(pwm["frequencyHz"], 20000.0);
  EXPECT_EQ(pwm["dutyPercent"], 25.0);
  EXPECT_EQ(pwm["periodCycles"], 250);
  EXPECT_EQ(pwm["fallingEdgeCycle"], 62);
  EXPECT_EQ(pwm["candidates"].size(), 3u);
  EXPECT_EQ(pwm["messages"], Json::array());

  const CliRun report = RunCli({"--device", "PIC16F877A", "--preset", "20 MHz", "--pwm-frequency",
                                "20kHz", "--pwm-duty", "25%"});
  EXPECT_NE(report.out.find("  PR2 = 249, prescaler 1:1, duty value 250 (CCPR1L = 62, "
                            "CCP1X:CCP1Y = 10)\n"),
            std::string::npos)
      << report.out;
}

TEST(PwmOptions, AnyPic18IsThePic18F4520AndSaysWhatCannotBeReached) {
  const CliRun run = RunCli({"--series", "18", "--pwm-frequency", "10Hz", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json pwm = Json::parse(run.out)["pwm"];
  EXPECT_EQ(pwm["device"], "PIC18F4520");
  EXPECT_EQ(pwm["dutyLow"]["bits"], Json({"DC1B1", "DC1B0"}));
  ASSERT_EQ(pwm["messages"].size(), 1u);
  EXPECT_NE(pwm["messages"][0].get<std::string>().find("10 Hz cannot be reached"),
            std::string::npos);

  const CliRun none = RunCli({"--device", "PIC16F84", "--pwm-frequency", "1kHz", "--json"});
  EXPECT_EQ(Json::parse(none.out)["pwm"]["problem"], "The PIC16F84 has no CCP module for PWM.");
}

TEST(PwmOptions, ListingAndProgramOfTheChosenModule) {
  const CliRun listing = RunCli({"--device", "PIC18F26K22", "--lang", "mikroC", "--pwm-frequency",
                                 "25kHz", "--pwm-module", "ccp3", "--pwm-listing"});
  ASSERT_EQ(listing.status, 0) << listing.err;
  EXPECT_NE(listing.out.find("TRISB.TRISB5 = 0;"), std::string::npos) << listing.out;
  EXPECT_NE(listing.out.find("CCP3CON.CCP3M3 = 1;"), std::string::npos);
  EXPECT_NE(listing.out.find("\r\n"), std::string::npos);

  const CliRun program =
      RunCli({"--device", "PIC16F628A", "--pwm-frequency", "1kHz", "--pwm-program", "xc8"});
  ASSERT_EQ(program.status, 0) << program.err;
  EXPECT_EQ(program.out.find('\r'), std::string::npos);
  EXPECT_NE(program.out.find("TRISBbits.TRISB3 = 0;"), std::string::npos) << program.out;
}

// --pwm-timer: Timer4 and Timer6 where CCPTMRS chooses; Timer2 writes no CCPTMRS at all, and a
// timer the module cannot use is the section's problem.
TEST(PwmOptions, TimerFourOrSixWhereTheModuleMayChoose) {
  const std::vector<std::string> f1825 = {"--device",        "PIC16F1825", "--preset",   "20 MHz",
                                          "--pwm-frequency", "10kHz",      "--pwm-duty", "30%"};
  auto with = [](std::vector<std::string> args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
  };
  const CliRun json = RunCli(with(f1825, {"--pwm-timer", "4", "--json"}));
  ASSERT_EQ(json.status, 0) << json.err;
  const Json pwm = Json::parse(json.out)["pwm"];
  EXPECT_EQ(pwm["timer"], 4);
  EXPECT_EQ(pwm["periodRegister"], "PR4");
  EXPECT_EQ(pwm["pr"], 124);
  EXPECT_EQ(pwm["prescaler"], "1:4");
  EXPECT_EQ(pwm["modules"][0]["timers"], Json({2, 4, 6}));

  const CliRun asm4 = RunCli(with(f1825, {"--pwm-timer", "4", "--pwm-program", "asm"}));
  EXPECT_NE(asm4.out.find("        banksel CCPTMRS\n"
                          "        bcf     CCPTMRS, C1TSEL1        ; CCP1 from Timer4 "
                          "(C1TSEL1:C1TSEL0 = 01)\n"
                          "        bsf     CCPTMRS, C1TSEL0\n"
                          "        banksel PR4\n"),
            std::string::npos)
      << asm4.out;
  EXPECT_NE(asm4.out.find("movwf   T4CON"), std::string::npos);
  const CliRun xc8 = RunCli({"--device", "PIC18F26K22", "--pwm-frequency", "1kHz", "--pwm-module",
                             "5", "--pwm-timer", "6", "--pwm-program", "xc8"});
  EXPECT_NE(xc8.out.find("    CCPTMRS1bits.C5TSEL1 = 1;"), std::string::npos) << xc8.out;
  EXPECT_NE(xc8.out.find("    CCPTMRS1bits.C5TSEL0 = 0;"), std::string::npos);
  EXPECT_NE(xc8.out.find("    PR6 = "), std::string::npos);

  // Timer2, asked or not, is the same program as before, with no CCPTMRS.
  const CliRun asm2 = RunCli(with(f1825, {"--pwm-timer", "2", "--pwm-program", "asm"}));
  EXPECT_EQ(asm2.out, RunCli(with(f1825, {"--pwm-program", "asm"})).out);
  EXPECT_EQ(asm2.out.find("CCPTMRS"), std::string::npos);

  const CliRun other =
      RunCli({"--device", "PIC16F877A", "--pwm-frequency", "1kHz", "--pwm-timer", "4", "--json"});
  ASSERT_EQ(other.status, 0) << other.err;
  EXPECT_EQ(Json::parse(other.out)["pwm"]["problem"],
            "The CCP1 of the PIC16F877A cannot run its PWM from Timer4, only from Timer2.");
  EXPECT_FALSE(Json::parse(other.out)["pwm"]["modules"][0].contains("timers"));
}

TEST(PwmOptions, RefusesWhatItCannotUse) {
  struct Row {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Row> rows = {
      {{"--pwm-frequency", "0"},
       "tickwright-cli: --pwm-frequency 0: expected a frequency above 0, in Hz, kHz or MHz\n"},
      {{"--pwm-frequency", "1kHz", "--pwm-duty", "150%"},
       "tickwright-cli: --pwm-duty 150%: expected a duty of 0% to 100%, or a duty value 0..1023\n"},
      {{"--pwm-duty", "1024"},
       "tickwright-cli: --pwm-duty 1024: expected a duty of 0% to 100%, or a duty value 0..1023\n"},
      {{"--pwm-frequency", "1kHz", "--pwm-timer", "3"},
       "tickwright-cli: --pwm-timer 3: expected the timer 2, 4 or 6\n"},
      {{"--pwm-listing"}, "tickwright-cli: --pwm-listing: needs --pwm-frequency\n"},
      {{"--pwm-frequency", "1kHz", "--pwm-program", "asm", "--json"},
       "tickwright-cli: --pwm-program: prints alone: not with another output option\n"},
  };
  for (const Row& row : rows) {
    const CliRun run = RunCli(row.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, row.error);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace tw::cli::testing
