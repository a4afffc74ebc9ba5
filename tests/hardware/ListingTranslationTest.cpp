// The translation from listing to assembler and the reading of the simulator's console, which
// the simulated-chip checks rely on; none of these need gputils or gpsim.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChipSimulation.h"

namespace tw::hardware {
namespace {

bool Same(const Assignment& a, const std::string& reg, const std::string& bit, unsigned value) {
  return a.reg == reg && a.bit == bit && a.value == value;
}

TEST(ListingTranslation, ReadsEveryMikroCForm) {
  const ParsedListing parsed = ParseMikroCListing(
      "// Timer2 Registers:\r\n"
      "// Prescaler=1:4; TMR2 PostScaler=1:5; PR2=250\r\n"
      "//T2CON |       = 32;// bits 6-3 Post scaler 1:1 thru 1:16\r\n"
      "//T2CON.TOUTPS2 = 1;\r\n"
      "T2CON = 0b00100101;\r\n"
      "PR2 = 250;           // PR2 (Timer2 Match value)\r\n"
      "OPTION_REG.PSA  = 0;// bit 3 Prescaler\r\n"
      "T1CON.TMR1CS  = 0;// bit 1\r\n"
      "T1CON.T1CKPS0 = 1;//\r\n"
      "TMR1H = 0xFE;     // preset for timer1 MSB register\r\n");
  EXPECT_TRUE(parsed.errors.empty()) << ::testing::PrintToString(parsed.errors);
  ASSERT_EQ(parsed.comments.size(), 3u);
  EXPECT_EQ(parsed.comments[1], " Prescaler=1:4; TMR2 PostScaler=1:5; PR2=250");
  ASSERT_EQ(parsed.described.size(), 1u);
  EXPECT_TRUE(Same(parsed.described[0], "T2CON", "TOUTPS2", 1));
  ASSERT_EQ(parsed.loaded.size(), 6u);
  EXPECT_TRUE(Same(parsed.loaded[0], "T2CON", "", 0x25));
  EXPECT_TRUE(Same(parsed.loaded[1], "PR2", "", 250));
  EXPECT_TRUE(Same(parsed.loaded[2], "OPTION_REG", "PSA", 0));
  EXPECT_TRUE(Same(parsed.loaded[3], "T1CON", "TMR1CS", 0));
  EXPECT_TRUE(Same(parsed.loaded[4], "T1CON", "T1CKPS0", 1));
  EXPECT_TRUE(Same(parsed.loaded[5], "TMR1H", "", 0xFE));
}

struct RejectedLine {
  const char* name;
  const char* text;
};

class ListingTranslationRejects : public ::testing::TestWithParam<RejectedLine> {};

TEST_P(ListingTranslationRejects, ReportsTheLine) {
  const ParsedListing parsed = ParseMikroCListing(GetParam().text);
  EXPECT_EQ(parsed.errors.size(), 1u) << ::testing::PrintToString(parsed.errors);
  EXPECT_TRUE(parsed.loaded.empty());
}

INSTANTIATE_TEST_SUITE_P(Hardware, ListingTranslationRejects,
                         ::testing::Values(RejectedLine{"MikroBasicTokens",
                                                        "TMR0 = 6 ' preset\r\n"},
                                           RejectedLine{"MicroPascalAssignment", "TMR0 := 6;\r\n"},
                                           RejectedLine{"DollarHex", "TMR1H = $FE;\r\n"},
                                           RejectedLine{"PercentBinary", "T2CON = %00000100;\r\n"},
                                           RejectedLine{"NoStatementEnd", "PR2 = 99\r\n"},
                                           RejectedLine{"BitAboveOne", "OPTION_REG.PSA  = 2;\r\n"},
                                           RejectedLine{"ByteAbove255", "PR2 = 256;\r\n"},
                                           RejectedLine{"EmptyPiece", "T1CON.T1CKPS1 = ;\r\n"}),
                         [](const ::testing::TestParamInfo<RejectedLine>& info) {
                           return std::string(info.param.name);
                         });

TEST(ListingTranslation, WantsCarriageReturnAndLineFeedAfterEveryLine) {
  EXPECT_EQ(ParseMikroCListing("TMR0 = 6;\n").errors.size(), 1u);
  EXPECT_EQ(ParseMikroCListing("TMR0 = 6;\r\nPR2 = 9;").errors.size(), 2u);
  EXPECT_TRUE(ParseMikroCListing("TMR0 = 6;\r\n").errors.empty());
}

TEST(ListingTranslation, AssemblerWritesHexLiteralsAndTheWriteLabels) {
  Program p;
  p.chip = Chip::Pic16F877A;
  p.timer = 0;
  p.setup = {{"OPTION_REG", "PSA", 0}, {"TMR0", "", 200}, {"OPTION_REG", "PS0", 1}};
  p.reload = {{"TMR0", "", 200}};
  const std::string source = AssemblerSource(p);
  // 200, not gpasm's default hexadecimal reading of "200".
  EXPECT_NE(source.find("movlw 0xC8\nsetup_write:\n        movwf TMR0\n"), std::string::npos)
      << source;
  EXPECT_NE(source.find("movlw 0xC8\nreload_write:\n        movwf TMR0\n"), std::string::npos)
      << source;
  EXPECT_NE(source.find("banksel OPTION_REG\n        bcf OPTION_REG, PSA\n"), std::string::npos);
  EXPECT_NE(source.find("bsf OPTION_REG, PS0\n"), std::string::npos);
  EXPECT_NE(source.find("org 0x0004\nisr:\n        banksel INTCON\n        bcf INTCON, T0IF\n"),
            std::string::npos)
      << source;
  EXPECT_EQ(source.find("PEIE"), std::string::npos);  // Timer0 is no peripheral interrupt

  // The PIC18 vectors to 0x0008 and reaches its registers through the access bank; the last
  // counter write carries the label.
  p.chip = Chip::Pic18F4520;
  p.timer = 3;
  p.setup = {{"TMR3H", "", 0xF0}, {"TMR3L", "", 0x00}};
  p.reload = p.setup;
  const std::string pic18 = AssemblerSource(p);
  EXPECT_NE(pic18.find("org 0x0008\nisr:\n        bcf PIR2, TMR3IF, ACCESS\n"), std::string::npos)
      << pic18;
  EXPECT_NE(pic18.find("movlw 0x00\nsetup_write:\n        movwf TMR3L, ACCESS\n"),
            std::string::npos)
      << pic18;
  EXPECT_NE(pic18.find("bsf PIE2, TMR3IE, ACCESS\n        bsf INTCON, PEIE, ACCESS\n"),
            std::string::npos);
  EXPECT_EQ(pic18.find("banksel"), std::string::npos);
}

TEST(ListingTranslation, ReadsTheSimulatorsBreaksAndCycles) {
  const std::vector<ChipEvent> events = ParseSimulatorLog(
      "**gpsim> Disabling WDT\n"
      "running...\n"
      "Hit a Breakpoint!\n"
      "2: p18f4520 Execution at line_002a(0x2a)\n"
      "  BREAK: #150994946\n"
      "0x000000000000000C p18f4520 0x0028 0x0E00 movlw\t0x00\n"
      "27:   Wrote: 0x0000 to W(0x0FE8) was 0x00FF\n"
      "**gpsim> 13 = 0x0000000D\n"
      "running...\n"
      "Hit a Breakpoint!\n"
      "0: p18f4520 Execution at line_0008(0x8)\n"
      "  p18f4520 *** Interrupt ***\n"
      "**gpsim> 271 = 0x0000010F\n"
      "running...\n"
      "Hit a Breakpoint!\n"
      "1: p18f4520 Execution at line_0010(0x10)\n"
      "**gpsim> 275 = 0x00000113\n"
      "running...\n"
      "cycle break: 0xbb8 = 3000\n"
      "29: **gpsim> 3001 = 0x00000BB9\n"
      "Exiting gpsim\n",
      true, true);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, ChipEvent::Kind::Setup);
  EXPECT_EQ(events[0].cycle, 13);
  EXPECT_EQ(events[1].kind, ChipEvent::Kind::Interrupt);
  EXPECT_EQ(events[1].cycle, 271);
  EXPECT_EQ(events[2].kind, ChipEvent::Kind::Reload);
  EXPECT_EQ(events[2].cycle, 275);
  EXPECT_EQ(events[3].kind, ChipEvent::Kind::Limit);

  // Without a reload (Timer2) the setup's breakpoint is the second one.
  const std::vector<ChipEvent> timer2 = ParseSimulatorLog(
      "1: p16f877a Execution at line_0010(0x10)\n**gpsim> 9 = 0x9\n", false, true);
  ASSERT_EQ(timer2.size(), 1u);
  EXPECT_EQ(timer2[0].kind, ChipEvent::Kind::Setup);
}

}  // namespace
}  // namespace tw::hardware
