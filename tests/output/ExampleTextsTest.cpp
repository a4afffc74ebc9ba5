#include "output/ExampleTexts.h"

#include <gtest/gtest.h>

#include <string>

#include "tickwright/BuildSettings.h"

namespace tw::output {
namespace {

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(ExampleTextsTest, EachSeriesHasItsLineCount) {
  EXPECT_EQ(ExampleLines(ExampleSeries::Pic16).size(), 47u);
  EXPECT_EQ(ExampleLines(ExampleSeries::Pic18).size(), 48u);
}

TEST(ExampleTextsTest, TextIsEveryLineFollowedByCrLf) {
  for (const ExampleSeries series : {ExampleSeries::Pic16, ExampleSeries::Pic18}) {
    const auto lines = ExampleLines(series);
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
      joined += line + "\r\n";
    }
    const std::string text = ExampleText(series);
    EXPECT_EQ(text, joined);
    EXPECT_EQ(CountOf(text, "\r\n"), lines.size());
    EXPECT_EQ(CountOf(text, "\n"), lines.size()) << "a line feed without carriage return";
  }
}

struct LineCase {
  const char* name;
  ExampleSeries series;
  std::size_t line;  // 1-based, as the example is read
  std::string text;
};

class ExampleLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ExampleLineTest, HoldsTheLine) {
  const auto lines = ExampleLines(GetParam().series);
  ASSERT_LE(GetParam().line, lines.size());
  EXPECT_EQ(lines[GetParam().line - 1], GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ExampleLineTest,
    ::testing::Values(LineCase{"Pic16Opens", ExampleSeries::Pic16, 1, "' *"},
                      LineCase{"Pic16CopyrightFromBuild", ExampleSeries::Pic16, 6,
                               std::string("'     ") + tw::build::kCopyright},
                      LineCase{"Pic16HomepageFromBuild", ExampleSeries::Pic16, 20,
                               std::string("'     ") + tw::build::kHomepage},
                      LineCase{"Pic16EmptyLineBeforeProgram", ExampleSeries::Pic16, 22, ""},
                      LineCase{"Pic16Program", ExampleSeries::Pic16, 23, "program TMR0"},
                      LineCase{"Pic16PreloadOneBlankShort", ExampleSeries::Pic16, 37,
                               "  TMR0 = 96             ' timer0 initial value"},
                      LineCase{"Pic16Ends", ExampleSeries::Pic16, 47, "end."},
                      LineCase{"Pic18CopyrightFromBuild", ExampleSeries::Pic18, 5,
                               std::string("'     ") + tw::build::kCopyright},
                      LineCase{"Pic18NotesNone", ExampleSeries::Pic18, 19, "'     None."},
                      LineCase{"Pic18EmptyLineBeforeProgram", ExampleSeries::Pic18, 21, ""},
                      LineCase{"Pic18T0conKeepsTrailingBlank", ExampleSeries::Pic18, 35,
                               "  T0CON  = 0xC4          ' set TMR0 in 8bit mode, assign "},
                      LineCase{"Pic18PreloadOneBlankShort", ExampleSeries::Pic18, 38,
                               "  TMR0L = 96             ' timer0 initial value"},
                      LineCase{"Pic18Ends", ExampleSeries::Pic18, 48, "end."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::output
