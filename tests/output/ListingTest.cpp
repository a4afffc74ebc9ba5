#include "ListingSamples.h"
#include "output/Listing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace tw::output {
namespace {

constexpr const LanguageTokens& kMikroBasic = kLanguages[0].tokens;
constexpr const LanguageTokens& kMikroC = kLanguages[1].tokens;
constexpr const LanguageTokens& kMicroPascal = kLanguages[2].tokens;

Listings Build(const ListingInputs& in, const LanguageTokens& tokens) {
  Listings out;
  EXPECT_TRUE(BuildListings(in, tokens, out));
  return out;
}

std::string ReadBinary(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << "missing fixture " << path;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The line around `offset` with its CR and LF spelled out, so that a lost blank or line break
// shows in the failure message.
std::string LineAround(std::string_view text, std::size_t offset) {
  const std::size_t from = offset == 0 ? 0 : text.rfind('\n', offset - 1);
  const std::size_t begin = from == std::string_view::npos || offset == 0 ? 0 : from + 1;
  std::size_t end = text.find('\n', std::min(offset, text.size()));
  end = end == std::string_view::npos ? text.size() : end + 1;
  std::string shown = "\"";
  for (char c : text.substr(begin, end - begin)) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual) {
  if (expected == actual)
    return ::testing::AssertionSuccess();
  const auto mismatch =
      std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  const auto offset = static_cast<std::size_t>(mismatch.first - expected.begin());
  return ::testing::AssertionFailure() << "first difference at byte " << offset
                                       << "\n  expected line: " << LineAround(expected, offset)
                                       << "\n  actual line:   " << LineAround(actual, offset);
}

// The line of a listing that starts with `start`, without its line break.
std::string LineStartingWith(std::string_view listing, std::string_view start) {
  std::size_t begin = 0;
  while (begin < listing.size()) {
    std::size_t end = listing.find("\r\n", begin);
    if (end == std::string_view::npos)
      end = listing.size();
    const std::string_view line = listing.substr(begin, end - begin);
    if (line.starts_with(start))
      return std::string(line);
    begin = end + 2;
  }
  return "<no line starting with " + std::string(start) + ">";
}

std::vector<std::string> Lines(std::string_view listing) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < listing.size()) {
    const std::size_t end = listing.find("\r\n", begin);
    if (end == std::string_view::npos) {
      lines.emplace_back(listing.substr(begin));
      break;
    }
    lines.emplace_back(listing.substr(begin, end - begin));
    begin = end + 2;
  }
  return lines;
}

struct FixtureCase {
  const char* name;  // file stem; the files are <name>.<language>.box<n>.txt
  ListingInputs inputs;
  std::size_t language;
};

class ListingFixtureTest : public ::testing::TestWithParam<FixtureCase> {};

// The series' four boxes match their files; Timer4 to Timer6 are no series' timers.
TEST_P(ListingFixtureTest, FourBoxesMatchFixturesByteForByte) {
  const FixtureCase& c = GetParam();
  const LanguageEntry& language = kLanguages[c.language];
  const auto out = Build(c.inputs, language.tokens);
  for (std::size_t box = 4; box < out.size(); ++box) {
    EXPECT_EQ(out[box], kNotAvailable) << "box " << box;
  }
  for (std::size_t box = 0; box < 4; ++box) {
    const std::string path = std::string(TW_TEST_DATA_DIR) + "/" + c.name + "." +
                             std::string(language.name) + ".box" + std::to_string(box) + ".txt";
    EXPECT_TRUE(SameBytes(ReadBinary(path), out[box])) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Listings, ListingFixtureTest,
    ::testing::Values(FixtureCase{"pic16-default", StartupInputs(), 0},
                      FixtureCase{"pic16-default", StartupInputs(), 1},
                      FixtureCase{"pic16-default", StartupInputs(), 2},
                      FixtureCase{"pic16-timer2", Timer2Inputs(Series::Pic16), 0},
                      FixtureCase{"pic18-timer2", Timer2Inputs(Series::Pic18), 0},
                      FixtureCase{"pic18-timer2", Timer2Inputs(Series::Pic18), 1},
                      FixtureCase{"pic18-timer2", Timer2Inputs(Series::Pic18), 2},
                      FixtureCase{"pic18-timer0-16bit", Pic18Timer0SixteenBitInputs(), 2}),
    [](const auto& info) {
      std::string name =
          std::string(info.param.name) + "_" + std::string(kLanguages[info.param.language].name);
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

TEST(Listing, Pic16FillsThreeListingsAndMarksTimer3NotAvailable) {
  const auto out = Build(StartupInputs(), kMikroBasic);
  EXPECT_EQ(out[3], "NOT AVAILABLE");
  for (std::size_t box = 0; box < 3; ++box) {
    ASSERT_GE(out[box].size(), 2u);
    EXPECT_EQ(out[box].substr(out[box].size() - 2), "\r\n") << "box " << box;
  }
}

TEST(Listing, NoSeriesSelectedWritesNothing) {
  ListingInputs in = StartupInputs();
  in.series = Series::None;
  Listings out = {"a", "b", "c", "d", "e", "f", "g"};
  EXPECT_FALSE(BuildListings(in, kMikroC, out));
  EXPECT_EQ(out, (Listings{"a", "b", "c", "d", "e", "f", "g"}));
}

TEST(Listing, T2conLoadsPostscalerTmr2onAndPrescalerBits) {
  ListingInputs in = Timer2Inputs(Series::Pic16);
  in.prescalerBits = "01";
  in.postscalerBits = "0011";
  const struct {
    const LanguageTokens& tokens;
    const char* line;
  } rows[] = {
      {kMikroBasic, "T2CON = %00011101 "},
      {kMikroC, "T2CON = 0b00011101;"},
      {kMicroPascal, "T2CON := %00011101;"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(LineStartingWith(Build(in, row.tokens)[2], "T2CON "), row.line);
  }
}

TEST(Listing, IsrLinesOnlyForTextsSortingAfterZero) {
  const struct {
    const char* text;
    bool shown;
  } rows[] = {
      {"0", false}, {"", false},  {"-1", false}, {" 5", false}, {".5", false},
      {"00", true}, {"05", true}, {"0.5", true}, {"25", true},  {"9", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("text \"") + row.text + "\"");
    ListingInputs in = StartupInputs();
    in.timeoutText = row.text;
    in.overheadText = row.text;
    for (const auto& listing : Build(in, kMikroC)) {
      if (listing == "NOT AVAILABLE")
        continue;
      const auto lines = Lines(listing);
      ASSERT_GE(lines.size(), 4u);
      if (row.shown) {
        EXPECT_EQ(lines[2], std::string("// ISR Timeout cycles:") + row.text);
        EXPECT_EQ(lines[3], std::string("// ISR Overhead cycles:") + row.text);
      } else {
        EXPECT_EQ(lines[2].find("ISR"), std::string::npos) << lines[2];
      }
    }
  }
}

TEST(Listing, OverheadLineFollowsSummaryWhenTimeoutIsHidden) {
  ListingInputs in = StartupInputs();
  in.timeoutText = "";
  in.overheadText = "12";
  const auto lines = Lines(Build(in, kMikroBasic)[1]);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_THAT(lines[1], ::testing::StartsWith("' Prescaler="));
  EXPECT_EQ(lines[2], "' ISR Overhead cycles:12");
  EXPECT_THAT(lines[3], ::testing::StartsWith("T1CON.T1CKPS1"));
}

TEST(Listing, AdjustNotesStandRightAfterTheirComments) {
  const struct {
    const char* name;
    Series series;
    bool tmr0Adjust, pr2Adjust;
    std::size_t box;
    const char* lineStart;
    const char* line;
  } rows[] = {
      {"pic16 tmr0 on", Series::Pic16, true, false, 0, "TMR0 ",
       "TMR0 = 250            ' preset for timer register(2 cycle adjusted)"},
      {"pic16 tmr0 off", Series::Pic16, false, true, 0, "TMR0 ",
       "TMR0 = 250            ' preset for timer register"},
      {"pic16 pr2 on keeps its blank", Series::Pic16, false, true, 2, "PR2 ",
       "PR2 = 250            ' PR2 (Timer2 Match value) (1 cycle adjusted)"},
      {"pic16 pr2 off", Series::Pic16, true, false, 2, "PR2 ",
       "PR2 = 250            ' PR2 (Timer2 Match value) "},
      {"pic18 tmr0 on lands on TMR0L", Series::Pic18, true, false, 0, "TMR0L ",
       "TMR0L = $FA     ' preset for Timer0 LSB register(1 cycle adjusted)"},
      {"pic18 tmr0 on leaves TMR0H", Series::Pic18, true, false, 0, "TMR0H ",
       "TMR0H = $0     ' preset for Timer0 MSB register"},
      {"pic18 pr2 on", Series::Pic18, false, true, 2, "PR2 ",
       "PR2 = 250            ' PR2 (Timer2 Match value)(1 cycle adjusted)"},
      {"pic18 pr2 off", Series::Pic18, true, false, 2, "PR2 ",
       "PR2 = 250            ' PR2 (Timer2 Match value)"},
  };
  for (const auto& row : rows) {
    ListingInputs in = Timer2Inputs(row.series);
    in.tmr0Adjust = row.tmr0Adjust;
    in.pr2Adjust = row.pr2Adjust;
    EXPECT_EQ(LineStartingWith(Build(in, kMikroBasic)[row.box], row.lineStart), row.line)
        << row.name;
  }
}

TEST(Listing, Tmr2onFollowsWhetherPreloadIsZero) {
  for (const Series series : {Series::Pic16, Series::Pic18}) {
    ListingInputs in = Timer2Inputs(series);
    in.preloadValue = 0;
    auto timer2 = Build(in, kMikroBasic)[2];
    EXPECT_EQ(LineStartingWith(timer2, "'T2CON.TMR2ON"),
              "'T2CON.TMR2ON  = 0 ' Timer2 on bit: 1=Timer2 is on;");
    EXPECT_EQ(LineStartingWith(timer2, "T2CON "), "T2CON = %00100001 ");
    in.preloadValue = 1;
    timer2 = Build(in, kMikroBasic)[2];
    EXPECT_EQ(LineStartingWith(timer2, "'T2CON.TMR2ON"),
              "'T2CON.TMR2ON  = 1 ' Timer2 on bit: 1=Timer2 is on;");
    EXPECT_EQ(LineStartingWith(timer2, "T2CON "), "T2CON = %00100101 ");
  }
}

TEST(Listing, ClockSourceAndOscillatorBitsFollowFoscDiv4) {
  const struct {
    const char* name;
    Series series;
    std::size_t box;
    const char* register_;
  } rows[] = {
      {"pic16 timer1", Series::Pic16, 1, "T1CON.TMR1CS  "},
      {"pic18 timer1", Series::Pic18, 1, "T1CON.TMR1CS  "},
      {"pic18 timer3", Series::Pic18, 3, "T3CON.TMR3CS  "},
      // The Timer1 oscillator runs only while the timer counts it.
      {"pic16 timer1 oscillator", Series::Pic16, 1, "T1CON.T1OSCEN "},
      {"pic18 timer1 oscillator", Series::Pic18, 1, "T1CON.T1OSCEN "},
  };
  for (const auto& row : rows) {
    for (const bool fosc : {true, false}) {
      ListingInputs in = StartupInputs();
      in.series = row.series;
      in.foscDiv4 = fosc;
      const std::string line = LineStartingWith(Build(in, kMikroBasic)[row.box], row.register_);
      EXPECT_THAT(line,
                  ::testing::StartsWith(std::string(row.register_) + (fosc ? "= 0 '" : "= 1 '")))
          << row.name << (fosc ? " fosc on" : " fosc off");
    }
  }
}

TEST(Listing, PostscalerFieldIsIndexTimesEight) {
  const struct {
    int index;
    const char* line;
  } rows[] = {
      {0, "'T2CON |       = 0 ' bits 6-3 Post scaler 1:1 thru 1:16"},
      {15, "'T2CON |       = 120 ' bits 6-3 Post scaler 1:1 thru 1:16"},
      {-1, "'T2CON |       = -8 ' bits 6-3 Post scaler 1:1 thru 1:16"},
  };
  for (const auto& row : rows) {
    ListingInputs in = Timer2Inputs(Series::Pic18);
    in.postscalerIndex = row.index;
    EXPECT_EQ(LineStartingWith(Build(in, kMikroBasic)[2], "'T2CON |"), row.line);
  }
}

TEST(Listing, Pic18Timer0SummaryAndT08bitFollowTheRegisterWidth) {
  ListingInputs in = StartupInputs();
  in.series = Series::Pic18;
  in.counterMode = 0;
  auto lines = Lines(Build(in, kMikroBasic)[0]);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "' Timer0 Registers:");
  EXPECT_EQ(lines[1],
            "' 8-Bit Mode; Prescaler=1:1; TMRH Preset=0; TMRL Preset=0; Freq=15,625.00Hz; "
            "Period=64,000 ns");
  EXPECT_THAT(LineStartingWith(Build(in, kMikroBasic)[0], "T0CON.T08BIT"),
              ::testing::StartsWith("T0CON.T08BIT = 1 "));

  in.counterMode = 1;
  lines = Lines(Build(in, kMikroBasic)[0]);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "' Timer0 Registers:");
  EXPECT_THAT(lines[1], ::testing::StartsWith("' 16-Bit Mode; Prescaler="));
  EXPECT_THAT(LineStartingWith(Build(in, kMikroBasic)[0], "T0CON.T08BIT"),
              ::testing::StartsWith("T0CON.T08BIT = 0 "));
}

// The prescaler bits hold the selected timer's width, so the other timers' listings read
// positions that may not exist.
TEST(Listing, ShortBitsTextsGiveEmptyPieces) {
  ListingInputs in = StartupInputs();
  in.prescalerBits = "01";  // a two-bit timer selected
  in.postscalerBits = "01";
  auto out = Build(in, kMikroC);
  EXPECT_EQ(LineStartingWith(out[0], "OPTION_REG.PS2"),
            "OPTION_REG.PS2  = 0;// bits 2-0  "
            "PS2:PS0: Prescaler Rate Select bits");
  EXPECT_EQ(LineStartingWith(out[0], "OPTION_REG.PS1"), "OPTION_REG.PS1  = 1;");
  EXPECT_EQ(LineStartingWith(out[0], "OPTION_REG.PS0"), "OPTION_REG.PS0  = 1;");
  EXPECT_EQ(LineStartingWith(out[2], "//T2CON.TOUTPS2"), "//T2CON.TOUTPS2 = 1;");
  EXPECT_EQ(LineStartingWith(out[2], "//T2CON.TOUTPS1"), "//T2CON.TOUTPS1 = ;");
  EXPECT_EQ(LineStartingWith(out[2], "//T2CON.TOUTPS0"), "//T2CON.TOUTPS0 = 1;");

  in.prescalerBits = "011";  // Timer0 selected: Timer1 takes first and last
  in.postscalerBits = "";
  out = Build(in, kMikroC);
  EXPECT_THAT(LineStartingWith(out[1], "T1CON.T1CKPS1"),
              ::testing::StartsWith("T1CON.T1CKPS1 = 0;"));
  EXPECT_EQ(LineStartingWith(out[1], "T1CON.T1CKPS0"), "T1CON.T1CKPS0 = 1;");
  EXPECT_EQ(LineStartingWith(out[2], "//T2CON.TOUTPS3"), "//T2CON.TOUTPS3 = ;");
  EXPECT_EQ(LineStartingWith(out[2], "//T2CON.TOUTPS0"), "//T2CON.TOUTPS0 = ;");
  EXPECT_EQ(LineStartingWith(out[2], "T2CON "), "T2CON = 0b00011;");
}

TEST(Listing, EmptyCommentsEndTheT1ckps0AndT3ckps0Lines) {
  ListingInputs in = Timer2Inputs(Series::Pic18);
  const auto out = Build(in, kMikroC);
  EXPECT_EQ(LineStartingWith(out[1], "T1CON.T1CKPS0"), "T1CON.T1CKPS0 = 1;//");
  EXPECT_EQ(LineStartingWith(out[3], "T3CON.T3CKPS0"), "T3CON.T3CKPS0 = 1;//");
}

// A language change alters the tokens and nothing else: build once with marker tokens, and
// every real language is that text with the markers replaced.
TEST(Listing, LanguageChangesOnlyTheTokens) {
  const LanguageTokens markers{"<C>", "<A>", "<E>", "<B>", "<H>"};
  const auto replaced = [](std::string text, const LanguageTokens& t) {
    const std::pair<std::string_view, std::string_view> swaps[] = {
        {"<C>", t.CommentPrefix}, {"<A>", t.AssignOp},  {"<E>", t.StatementEnd},
        {"<B>", t.BinPrefix},     {"<H>", t.HexPrefix},
    };
    for (const auto& [marker, token] : swaps) {
      for (std::size_t at = text.find(marker); at != std::string::npos;
           at = text.find(marker, at + token.size())) {
        text.replace(at, marker.size(), token);
      }
    }
    return text;
  };
  for (const ListingInputs& in :
       {StartupInputs(), Timer2Inputs(Series::Pic18), Pic18Timer0SixteenBitInputs()}) {
    const auto generic = Build(in, markers);
    for (const LanguageEntry& language : kLanguages) {
      // XC8 and the assembler are renderings of the mikroC form (ListingSyntaxTest).
      if (language.tokens.syntax != ListingSyntax::Tokens) {
        continue;
      }
      const auto out = Build(in, language.tokens);
      for (std::size_t box = 0; box < out.size(); ++box) {
        EXPECT_TRUE(SameBytes(replaced(generic[box], language.tokens), out[box]))
            << language.name << " box " << box;
      }
    }
  }
}

}  // namespace
}  // namespace tw::output

namespace tw::output {
namespace {

constexpr const LanguageTokens& kXc8 = kLanguages[3].tokens;
constexpr const LanguageTokens& kAssembler = kLanguages[4].tokens;

// XC8 writes the mikroC listing with each bit reached through its register's bit structure,
// in the lines that load a bit and in the lines that describe one; nothing else changes but
// the PIC16 headers' nT1SYNC (they have no T1SYNC), in the same column.
TEST(Listing, Xc8NamesEachBitThroughItsRegistersBitStructure) {
  const std::regex bitName(R"((^|\n)(//)?([A-Z][A-Z0-9_]*)\.)");
  const std::regex pic16Sync(R"(T1CONbits\.T1SYNC  )");
  for (const ListingInputs& in :
       {StartupInputs(), Timer2Inputs(Series::Pic18), Pic18Timer0SixteenBitInputs()}) {
    const auto mikroC = Build(in, kMikroC);
    const auto xc8 = Build(in, kXc8);
    for (std::size_t box = 0; box < xc8.size(); ++box) {
      std::string expected = std::regex_replace(mikroC[box], bitName, "$1$2$3bits.");
      if (in.series == Series::Pic16) {
        expected = std::regex_replace(expected, pic16Sync, "T1CONbits.nT1SYNC ");
      }
      EXPECT_TRUE(SameBytes(expected, xc8[box])) << "box " << box;
    }
  }
}

TEST(Listing, AssemblerLoadsWhatTheMikroCListingAssigns) {
  const auto pic16 = Build(StartupInputs(), kAssembler);
  const std::vector<std::string> timer0 = {
      "; Timer0 Registers: ",
      "; Prescaler=1:1; TMR0 Preset=0; Freq=15,625.00Hz; Period=64,000 ns",
      "        banksel OPTION_REG",
      "        bcf     OPTION_REG, T0CS        ; bit 5 TMR0 Clock Source Select bit:0=Internal "
      "Clock (CLKO) / 1=Transition on T0CKI pin",
      "        bcf     OPTION_REG, T0SE        ; bit 4 TMR0 Source Edge Select bit: 0=low/high / "
      "1=high/low",
      "        bsf     OPTION_REG, PSA         ; bit 3 Prescaler Assignment bit: 0=Prescaler is "
      "assigned to the Timer0",
      "        bcf     OPTION_REG, PS2         ; bits 2-0  PS2:PS0: Prescaler Rate Select bits",
      "        bcf     OPTION_REG, PS1",
      "        bcf     OPTION_REG, PS0",
      "        banksel TMR0",
      "        movlw   d'0'",
      "        movwf   TMR0                    ; preset for timer register",
  };
  EXPECT_EQ(Lines(pic16[0]), timer0);
  EXPECT_EQ(pic16[3], kNotAvailable);

  // The PIC18 reaches its registers through the access bank; binary and hexadecimal values in
  // gpasm's notation; the bits the Timer2 listing describes stay comments.
  const auto pic18 = Build(Timer2Inputs(Series::Pic18), kAssembler);
  EXPECT_EQ(LineStartingWith(pic18[2], ";T2CON.TOUTPS3"), ";T2CON.TOUTPS3 = 0;");
  EXPECT_EQ(LineStartingWith(pic18[2], "        movlw   b'"), "        movlw   b'00100101'");
  EXPECT_EQ(LineStartingWith(pic18[2], "        movwf   T2CON"), "        movwf   T2CON, ACCESS");
  EXPECT_EQ(LineStartingWith(pic18[1], "        movlw   0x"), "        movlw   0x0");
  EXPECT_EQ(LineStartingWith(pic18[1], "        bsf     T1CON, T1CKPS0"),
            "        bsf     T1CON, T1CKPS0, ACCESS");
}

// The listings of the timers not selected can hold a bit without a value; the assembler keeps
// such a line as a comment instead of writing an instruction it cannot.
TEST(Listing, AssemblerKeepsALineWithoutValueAsComment) {
  ListingInputs in = StartupInputs();
  in.prescalerBits = "0";
  const auto out = Build(in, kAssembler);
  EXPECT_EQ(LineStartingWith(out[0], ";OPTION_REG.PS1"), ";OPTION_REG.PS1  = ;");
}

}  // namespace
}  // namespace tw::output
