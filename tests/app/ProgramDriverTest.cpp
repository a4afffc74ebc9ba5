#include <gtest/gtest.h>

#include "CliRun.h"

namespace tw::cli::testing {
namespace {

TEST(ProgramOption, PrintsTheWholeProgramWithLineFeeds) {
  const CliRun asmRun = RunCli({"--program", "asm"});
  EXPECT_EQ(asmRun.status, 0);
  EXPECT_EQ(asmRun.err, "");
  EXPECT_EQ(asmRun.out.find('\r'), std::string::npos);
  EXPECT_NE(asmRun.out.find("#include <p16f877a.inc>"), std::string::npos);
  EXPECT_NE(asmRun.out.find("The chip's period: 256 instruction cycles"), std::string::npos);
  EXPECT_EQ(asmRun.out.back(), '\n');

  const CliRun c = RunCli({"--series", "18", "--timer", "1", "--fosc4", "on", "--program=xc8"});
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.out.find('\r'), std::string::npos);
  for (const char* part :
       {"#include <xc.h>", "#pragma config OSC = ", "void __interrupt(high_priority) isr(void)",
        "PIR1bits.TMR1IF = 0;", "T1CONbits.TMR1CS = 0;", "PIE1bits.TMR1IE = 1;"}) {
    EXPECT_NE(c.out.find(part), std::string::npos) << part << "\n" << c.out;
  }
}

TEST(ProgramOption, RefusesWhatItCannotPrint) {
  struct Row {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Row> rows = {
      {{"--program", "pascal"}, "tickwright-cli: --program pascal: expected asm or xc8\n"},
      {{"--program"}, "tickwright-cli: --program: missing argument asm|xc8\n"},
      {{"--json", "--program", "asm"},
       "tickwright-cli: --program asm: cannot be combined with --json\n"},
      {{"--candidates", "--program", "xc8"},
       "tickwright-cli: --program xc8: cannot be combined with --candidates\n"},
      {{"--program", "asm", "--program", "xc8"}, "tickwright-cli: --program: given twice\n"},
      {{"--program", "asm", "--listing"},
       "tickwright-cli: --listing: cannot be combined with --program\n"},
  };
  for (const Row& row : rows) {
    const CliRun run = RunCli(row.args);
    EXPECT_EQ(run.status, 2) << row.error;
    EXPECT_EQ(run.err, row.error);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace tw::cli::testing
