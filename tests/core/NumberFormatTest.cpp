/*
 * Checks the conversions between numbers and their displayed text in both directions, mostly
 * through tables whose rows feed one parameterized test body each. Two ways of rounding are kept
 * apart: FormatPattern rounds the exact binary value of a double, while FormatNumberText rounds
 * the decimal digits of a text such as NumberText writes. On the way back ParseNumber accepts
 * strict number syntax only, ReadDisplayedNumber also takes grouped text, and LeadingNumber reads
 * as far as a number goes. Some tests chain these functions, so a change to one format can break a
 * reader further down. The locale test changes state of the whole process and has to restore it.
 */
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace tw::core {
namespace {

// NaN never equals itself, so a table that compares with EXPECT_EQ can take NaN as input but not
// as an expected result. Those cases have tests of their own with std::isnan.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Turns the name of a row into the name of its test. GoogleTest needs these names to be unique
// within one instantiation and made of letters, digits and underscores only.
template <typename Row>
std::string RowName(const testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

// ---- FormatPattern ----------------------------------------------------------------------------

struct PatternRow {
  const char* name;
  double value;
  // A 0 is a digit that is shown in any case, a # one that is shown only when needed, and a comma
  // asks for groups of three. So "0.00###" means two to five decimals.
  const char* pattern;
  const char* expected;
};
// Failure messages name the row instead of dumping its bytes.
void PrintTo(const PatternRow& row, std::ostream* os) {
  *os << row.name;
}

// The fixture holds no state. It only ties the test body to the instantiations below, which must
// name the same class.
class FormatPatternTest : public testing::TestWithParam<PatternRow> {};

TEST_P(FormatPatternTest, Formats) {
  const PatternRow& row = GetParam();
  EXPECT_EQ(FormatPattern(row.value, row.pattern), row.expected)
      << row.value << " with " << row.pattern;
}

// The number of decimals follows from the pattern and the value together: with two to seven
// allowed, 0.064 needs three and 0.000064 needs six, while 15625 is filled up to the least two.
INSTANTIATE_TEST_SUITE_P(
    Defaults, FormatPatternTest,
    testing::Values(PatternRow{"PeriodInNs", 64000, "#,###,###,###", "64,000"},
                    PatternRow{"FrequencyInHz", 15625, "##,###,##0.00###", "15,625.00"},
                    PatternRow{"CycleInNs", 250, "##,###", "250"},
                    PatternRow{"CycleInUs", 0.25, "##,##0.00", "0.25"},
                    PatternRow{"PeriodInUs", 64.0, "#,###,###,##0.00", "64.00"},
                    PatternRow{"PeriodInMs", 0.064, "#,###,##0.00#####", "0.064"},
                    PatternRow{"PeriodInS", 0.000064, "#,###,##0.00#####", "0.000064"},
                    PatternRow{"FrequencyWithDecimals", 3906.25, "##,###,##0.00###", "3,906.25"},
                    PatternRow{"ClockInHz", 4000000, "##,##0", "4,000,000"},
                    PatternRow{"ClockInMHz", 4, "##,##0", "4"}),
    RowName<PatternRow>);

// A tie goes away from zero, but only if the double really is a tie. 62.5 is stored exactly and
// gives 63, whereas 1.005 is stored slightly below its decimal value and gives 1.00. Zeros beyond
// the least decimals are dropped after rounding: 0.0999999999 becomes 0.1000000 at seven decimals
// and is shown as 0.10.
INSTANTIATE_TEST_SUITE_P(
    Rounding, FormatPatternTest,
    testing::Values(
        PatternRow{"HalfGoesAwayFromZero", 62.5, "##,##0", "63"},
        PatternRow{"HalfOnEvenDigitStillGoesUp", 2.5, "##,##0", "3"},
        PatternRow{"NegativeHalfGoesAwayFromZero", -62.5, "##,##0", "-63"},
        PatternRow{"ExactDecimalHalf", 0.125, "##,##0.00", "0.13"},
        PatternRow{"ExactHalfAtSeventhDecimal", 0.00390625, "#,###,##0.00#####", "0.0039063"},
        PatternRow{"HalfCarriesIntoNewDigit", 999999.5, "##,##0", "1,000,000"},
        PatternRow{"HalfCarriesIntoTens", 9.5, "##,##0", "10"},
        PatternRow{"CarryThroughPoint", 9.999, "##,##0.00", "10.00"},
        PatternRow{"HalfOfZeroIntegerGivesOne", 0.5, "#,###,###,###", "1"},
        // These look like halves but the double lies just below the half.
        PatternRow{"DoubleBelowHalf1005", 1.005, "##,##0.00", "1.00"},
        PatternRow{"DoubleBelowHalf2675", 2.675, "##,##0.00", "2.67"},
        PatternRow{"DoubleBelowHalf0015", 0.015, "##,##0.00", "0.01"},
        // ... and this one just above.
        PatternRow{"DoubleAboveHalf2345", 2.345, "##,##0.00", "2.35"},
        PatternRow{"RoundsToMostDecimals", 83.33333333, "#,###,##0.00#####", "83.3333333"},
        PatternRow{"RoundsUpToFewerDecimals", 0.0999999999, "#,###,##0.00#####", "0.10"}),
    RowName<PatternRow>);

// Placeholders set the least number of integer digits, not the most, so 123456789 is shown in full
// with "##,###". Without a 0 before the point, an integer part of zero is left out: 0.5 gives
// ".5", and a value that rounds to 0 gives an empty text when there are no decimals either. The
// point goes too when no decimals follow it.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FormatPatternTest,
    testing::Values(PatternRow{"ZeroWithoutZeroPlaceholderIsEmpty", 0, "#,###,###,###", ""},
                    PatternRow{"SmallValueRoundingToZeroIsEmpty", 0.4, "#,###,###,###", ""},
                    PatternRow{"ZeroWithZeroPlaceholder", 0, "##,##0", "0"},
                    PatternRow{"ZeroWithFixedDecimals", 0, "#,###,###,##0.00", "0.00"},
                    PatternRow{"HalfKeepsLeastDecimals", 0.5, "#,###,##0.00#####", "0.50"},
                    PatternRow{"TrailingZerosBeyondLeastDropped", 1.25, "##,###,##0.00###", "1.25"},
                    PatternRow{"MoreDigitsThanPlaceholders", 123456789, "##,###", "123,456,789"},
                    PatternRow{"UngroupedPattern", 1234567, "0", "1234567"},
                    PatternRow{"ZeroPlaceholdersPad", 5, "000", "005"},
                    PatternRow{"HashDecimals", 7.25, "#.##", "7.25"},
                    PatternRow{"PointDroppedWithoutDecimals", 7, "#.##", "7"},
                    PatternRow{"FractionWithoutIntegerPlaceholder", 0.5, "#.##", ".5"},
                    PatternRow{"GroupsExactlyThree", 999, "#,###", "999"},
                    PatternRow{"GroupsFour", 1000, "#,###", "1,000"}),
    RowName<PatternRow>);

// The minus depends on the rounded digits, not on the sign of the input. -0.001 rounds to 0 and
// loses it, while -0.0000004 still has a digit at the seventh decimal and keeps it.
INSTANTIATE_TEST_SUITE_P(
    Signs, FormatPatternTest,
    testing::Values(PatternRow{"NegativeGrouped", -64000, "#,###,###,###", "-64,000"},
                    PatternRow{"NegativeDecimals", -1234.5, "#,###,###,##0.00", "-1,234.50"},
                    PatternRow{"NegativeRoundingToZeroHasNoMinus", -0.001, "##,##0", "0"},
                    PatternRow{"NegativeRoundingToEmpty", -0.3, "#,###,###,###", ""},
                    PatternRow{"NegativeZero", -0.0, "##,##0.00", "0.00"},
                    PatternRow{"NegativeTinyKeepsMinusWhenShown", -0.0000004, "0.00#####",
                               "-0.0000004"}),
    RowName<PatternRow>);

// Large values are written with all their digits and never in exponent form, tiny ones round to
// zero, and NaN and both infinities become dashes whatever the pattern is.
INSTANTIATE_TEST_SUITE_P(
    Extremes, FormatPatternTest,
    testing::Values(PatternRow{"HugeShowsAllDigitsGrouped", 1e20, "#,###,###,###",
                               "100,000,000,000,000,000,000"},
                    PatternRow{"HugeWithDecimals", 1e17, "#,###,###,##0.00",
                               "100,000,000,000,000,000.00"},
                    PatternRow{"TinyRoundsToZero", 1e-9, "#,###,##0.00#####", "0.00"},
                    PatternRow{"SmallestDenormal", 5e-324, "#,###,##0.00#####", "0.00"},
                    PatternRow{"TinyAtLastDecimal", 0.0000001, "#,###,##0.00#####", "0.0000001"},
                    PatternRow{"NaN", kNaN, "##,##0", "---"},
                    PatternRow{"PlusInfinity", kInf, "#,###,###,###", "---"},
                    PatternRow{"MinusInfinity", -kInf, "#,###,##0.00#####", "---"}),
    RowName<PatternRow>);

TEST(FormatPatternExtremes, LargestDoubleGivesAllDigitsGrouped) {
  const std::string text = FormatPattern(std::numeric_limits<double>::max(), "#,###,##0.00#####");
  // 309 digits in 103 groups, two fixed decimals.
  ASSERT_EQ(text.size(), 309U + 102U + 3U);
  // The start alone would also fit a text cut to 17 digits and filled up with zeros. The ending
  // 368 belongs to the exact integer value of the double, so the two checks together demand real
  // digits to the end.
  EXPECT_EQ(text.substr(0, 24), "179,769,313,486,231,570,");
  EXPECT_EQ(text.substr(text.size() - 7), ",368.00");
  EXPECT_EQ(ReadDisplayedNumber(text), std::numeric_limits<double>::max());
}

TEST(FormatPatternExtremes, LongDecimalPatternBeyondTheStackBuffer) {
  // 2^-200 has 200 exact decimals, so a pattern with 250 of them shows it exactly.
  const std::string pattern = "0." + std::string(250, '#');
  const std::string text = FormatPattern(std::ldexp(1.0, -200), pattern);
  // The 50 placeholders that are not needed leave no zeros behind, so the length is "0." plus 200
  // decimals.
  ASSERT_EQ(text.size(), 202U);
  // 2^-200 is about 6.2e-61, so sixty zeros come before the first digit, a 6 at index 62. A
  // negative power of two ends in 5 when written out in full.
  EXPECT_EQ(text.substr(0, 62), "0." + std::string(60, '0'));
  EXPECT_EQ(text[62], '6');
  EXPECT_EQ(text.back(), '5');
}

TEST(FormatRepeated, EachCallGivesTheTextOfItsOwnNumberAndPattern) {
  // The same numbers and patterns in turn, between runs of other numbers that push the earlier
  // texts out of what the last calls keep.
  struct Row {
    double value;
    const char* pattern;
    const char* text;
    const char* numberText;
  };
  // Neighbouring rows share the number or the pattern, so a kept text that was looked up by only
  // one of them would show up as a wrong result. 0.0 and -0.0 compare equal and must also give the
  // same text.
  const Row rows[] = {{1234.5, "##,##0.00", "1,234.50", "1,234.50"},
                      {1234.5, "##,##0", "1,235", "1,235"},
                      {1234.5, "#,###,##0.00###", "1,234.50", "1,234.50"},
                      {0.125, "##,##0.00", "0.13", "0.13"},
                      {-0.0, "##,##0.00", "0.00", "0.00"},
                      {0.0, "##,##0.00", "0.00", "0.00"},
                      {-1234.5, "##,##0.00", "-1,234.50", "-1,234.50"}};
  for (int pass = 0; pass < 3; ++pass) {
    for (const Row& row : rows) {
      EXPECT_EQ(FormatPattern(row.value, row.pattern), row.text) << row.value << " " << row.pattern;
      // Both routes agree here because these values are exact in binary and in decimal, so a tie
      // such as 1234.5 is a tie for either way of rounding.
      EXPECT_EQ(FormatNumberText(NumberText(row.value), row.pattern), row.numberText)
          << row.value << " " << row.pattern;
    }
    // Each pass takes 40 fresh numbers: 0 to 39, then 40 to 79, then 80 to 119. They stay below
    // 1000, so no comma appears and std::to_string gives the expected text.
    for (int i = pass * 40; i < pass * 40 + 40; ++i) {
      EXPECT_EQ(FormatPattern(i, "##,##0"), std::to_string(i));
      EXPECT_EQ(FormatNumberText(std::to_string(i), "##,##0"), std::to_string(i));
    }
  }
}

// ---- FormatNumberText -------------------------------------------------------------------------

struct NumberTextPatternRow {
  const char* name;
  // May be in plain, grouped or exponent form, or no number at all.
  const char* text;
  const char* pattern;
  const char* expected;
};
// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as the row type.
void PrintTo(const NumberTextPatternRow& row, std::ostream* os) {
  *os << row.name;
}

class FormatNumberTextTest : public testing::TestWithParam<NumberTextPatternRow> {};

// Formats the text once and then formats the result again with the same pattern. The second pass
// needs grouped text, dashes and even an empty text to be accepted as input.
TEST_P(FormatNumberTextTest, RoundsTheDecimalText) {
  const NumberTextPatternRow& row = GetParam();
  const std::string shown = FormatNumberText(row.text, row.pattern);
  EXPECT_EQ(shown, row.expected) << '"' << row.text << "\" with " << row.pattern;
  // A label reformats its own text once more; that must change nothing.
  EXPECT_EQ(FormatNumberText(shown, row.pattern), shown);
}

// Two to seven decimals, shared by the rows that show a period in seconds.
constexpr const char* kSeconds = "#,###,##0.00#####";

// Ties are judged on the written digits. "1.005" therefore gives 1.01 here, although FormatPattern
// turns the double 1.005 into 1.00. 6.775E-05 is 0.00006775, and the 5 at the eighth decimal lifts
// the seventh from 7 to 8. 5E-08 is exactly half of the last decimal and goes up to 0.0000001,
// while 4.9999999E-08 falls to 0.00.
INSTANTIATE_TEST_SUITE_P(
    Halves, FormatNumberTextTest,
    testing::Values(
        // Periods in s whose doubles lie just below the decimal half: the text goes up.
        NumberTextPatternRow{"Period67750ns", "6.775E-05", kSeconds, "0.0000678"},
        NumberTextPatternRow{"Period51250ns", "5.125E-05", kSeconds, "0.0000513"},
        NumberTextPatternRow{"Period50ns", "5E-08", kSeconds, "0.0000001"},
        NumberTextPatternRow{"Period3250ns", "3.25E-06", kSeconds, "0.0000033"},
        NumberTextPatternRow{"TwoDecimals", "1.005", "##,##0.00", "1.01"},
        NumberTextPatternRow{"FrequencyFifthDecimal", "0.000005", "##,###,##0.00###", "0.00001"},
        NumberTextPatternRow{"NegativeAwayFromZero", "-62.5", "##,##0", "-63"},
        NumberTextPatternRow{"CarryIntoNewGroup", "999999.5", "##,##0", "1,000,000"},
        NumberTextPatternRow{"CarryThroughPoint", "9.99999999", kSeconds, "10.00"},
        NumberTextPatternRow{"JustBelowHalfGoesDown", "4.9999999E-08", kSeconds, "0.00"},
        NumberTextPatternRow{"FarBelowLastDecimal", "1E-300", kSeconds, "0.00"},
        NumberTextPatternRow{"NegativeRoundingToZeroHasNoMinus", "-4E-08", kSeconds, "0.00"}),
    RowName<NumberTextPatternRow>);

// Commas in the input are skipped, and an empty or unreadable text counts as zero. That is why the
// empty result for "0" stays empty when it is formatted again. Dashes stay dashes, and a number
// beyond the range of a double becomes dashes as well.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FormatNumberTextTest,
    testing::Values(
        NumberTextPatternRow{"PeriodInNs", "64000", "#,###,###,###", "64,000"},
        NumberTextPatternRow{"OwnGroupedText", "1,234,567.5", "##,##0", "1,234,568"},
        NumberTextPatternRow{"FixedDecimalsPadded", "64", "#,###,###,##0.00", "64.00"},
        NumberTextPatternRow{"TrailingZerosDropped", "1.2500", "##,###,##0.00###", "1.25"},
        NumberTextPatternRow{"LeadingZeros", "007.5", "0.0", "7.5"},
        NumberTextPatternRow{"ZeroWithoutZeroPlaceholder", "0", "#,###,###,###", ""},
        NumberTextPatternRow{"EmptyIsZero", "", "#,###,###,##0.00", "0.00"},
        NumberTextPatternRow{"NoNumberIsZero", "abc", "##,##0", "0"},
        NumberTextPatternRow{"ExponentUp", "1E+20", "#,###,###,###", "100,000,000,000,000,000,000"},
        NumberTextPatternRow{"Dashes", "---", kSeconds, "---"},
        NumberTextPatternRow{"BeyondTheLargestDouble", "1E+400", "##,##0", "---"}),
    RowName<NumberTextPatternRow>);

// ---- NumberText -------------------------------------------------------------------------------

struct TextRow {
  const char* name;
  double value;
  const char* expected;
};
void PrintTo(const TextRow& row, std::ostream* os) {
  *os << row.name;
}

class NumberTextTest : public testing::TestWithParam<TextRow> {};

// Besides the exact text, this checks that the result can be read again. A text that ParseNumber
// refuses turns into NaN through value_or and so fails the finite check too.
TEST_P(NumberTextTest, WritesAndReadsBackAsNumber) {
  const TextRow& row = GetParam();
  const std::string text = NumberText(row.value);
  EXPECT_EQ(text, row.expected);
  EXPECT_TRUE(IsNumericOrEmpty(text)) << text;
  // Found by fuzzing: the largest doubles once wrote a text that read back as infinity.
  EXPECT_TRUE(std::isfinite(ParseNumber(text).value_or(kNaN))) << text;
}

// At most fifteen significant digits are written, which hides the binary noise of 0.1 + 0.2. Plain
// form runs from 0.0001 to below 1e15, and outside that an exponent of at least two digits is
// used. The largest double would round up to 1.79769313486232E+308, which lies beyond the range
// and reads as infinity, so the text stops at ...231E+308. Infinities get that same text with
// their sign, and NaN becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTextTest,
    testing::Values(
        TextRow{"Whole", 1000, "1000"},
        TextRow{"FifteenSignificantDigits", 1000.0 / 12, "83.3333333333333"},
        TextRow{"SmallInExponentForm", 0.0000005, "5E-07"},
        TextRow{"LargeInExponentForm", 1e15, "1E+15"},
        TextRow{"LargestPlainWhole", 1e14, "100000000000000"},
        TextRow{"SmallestPlainFraction", 0.0001, "0.0001"},
        TextRow{"FirstExponentFraction", 0.00001, "1E-05"},
        TextRow{"ExactFraction", 15.2587890625, "15.2587890625"},
        TextRow{"BinaryNoiseHidden", 0.1 + 0.2, "0.3"},
        TextRow{"RoundedLong", 123456789012345678.0, "1.23456789012346E+17"},
        TextRow{"Negative", -0.5, "-0.5"}, TextRow{"Zero", 0.0, "0"},
        TextRow{"NegativeZero", -0.0, "0"}, TextRow{"NaNBecomesZero", kNaN, "0"},
        TextRow{"PlusInfinityClamped", kInf, "1.79769313486231E+308"},
        TextRow{"MinusInfinityClamped", -kInf, "-1.79769313486231E+308"},
        TextRow{"LargestDoubleReadsBackFinite", DBL_MAX, "1.79769313486231E+308"},
        TextRow{"LargestTextBelowTheClamp", 1.79769313486231e308, "1.79769313486231E+308"},
        TextRow{"NextBelowStillRoundsNormally", 1.7976931348623e308, "1.7976931348623E+308"},
        TextRow{"Denormal", 5e-324, "4.94065645841247E-324"}),
    RowName<TextRow>);

TEST(NumberTextLocale, CommaLocaleChangesNothing) {
  // A null name only asks for the current locale. The answer is copied into a string because a
  // later setlocale call may overwrite the memory it points to.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  const std::string saved = previous != nullptr ? previous : "C";
  bool found = false;
  // The same locale goes by different names on different systems. A failed setlocale changes
  // nothing, so the loop can simply try the next name, and skipping the test needs no restore.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      found = true;
      break;
    }
  }
  if (!found) {
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  // The three calls run while the comma locale is active, and their results are only stored for
  // now.
  const std::string text = NumberText(0.5);
  const std::string shown = FormatPattern(1234.5, "#,###,###,##0.00");
  const std::optional<double> parsed = ParseNumber("1.5");
  // Restored before the checks, so that messages are printed in the saved locale and later tests
  // do not inherit the decimal comma.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(text, "0.5");
  EXPECT_EQ(shown, "1,234.50");
  EXPECT_EQ(parsed, 1.5);
}

// ---- IsNumericOrEmpty -------------------------------------------------------------------------

struct SyntaxRow {
  const char* name;
  const char* text;
  bool numeric;
};
void PrintTo(const SyntaxRow& row, std::ostream* os) {
  *os << row.name;
}

class IsNumericOrEmptyTest : public testing::TestWithParam<SyntaxRow> {};

// The text is judged twice, by the syntax test and by the reader, and both must give the same
// answer.
TEST_P(IsNumericOrEmptyTest, Classifies) {
  const SyntaxRow& row = GetParam();
  EXPECT_EQ(IsNumericOrEmpty(row.text), row.numeric) << '"' << row.text << '"';
  // The reader must agree with the test, so that an accepted text always has a value.
  EXPECT_EQ(ParseNumber(row.text).has_value(), row.numeric) << '"' << row.text << '"';
}

// Only the form counts, not the size: 1e999 is a number although its value is infinite. Digits on
// one side of the point are enough, blanks and tabs may surround the number, and an empty text is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Accepted, IsNumericOrEmptyTest,
    testing::Values(
        SyntaxRow{"Empty", "", true}, SyntaxRow{"Whole", "32768", true},
        SyntaxRow{"Fraction", "1.8432", true}, SyntaxRow{"Negative", "-5", true},
        SyntaxRow{"Plus", "+5", true}, SyntaxRow{"TrailingPoint", "1.", true},
        SyntaxRow{"LeadingPoint", ".5", true}, SyntaxRow{"SurroundingBlanks", " 12 ", true},
        SyntaxRow{"Tabs", "\t12\t", true}, SyntaxRow{"Exponent", "1e308", true},
        SyntaxRow{"ExponentOverflowIsStillANumber", "1e999", true},
        SyntaxRow{"SignedExponent", "1e+5", true}, SyntaxRow{"UpperExponent", "5E-07", true},
        SyntaxRow{"PointBeforeExponent", "1.e5", true}, SyntaxRow{"LeadingZeros", "007", true}),
    RowName<SyntaxRow>);

// A text of blanks alone is refused although an empty one is accepted. A newline does not count as
// a blank, digits outside ASCII are no digits, and words such as NaN or inf are no numbers.
// Grouped text is refused here too; reading it is left to ReadDisplayedNumber.
INSTANTIATE_TEST_SUITE_P(
    Rejected, IsNumericOrEmptyTest,
    testing::Values(SyntaxRow{"OnlyBlank", " ", false}, SyntaxRow{"OnlyTab", "\t", false},
                    SyntaxRow{"OnlyMinus", "-", false}, SyntaxRow{"OnlyPlus", "+", false},
                    SyntaxRow{"OnlyPoint", ".", false}, SyntaxRow{"ExponentOnly", "e5", false},
                    SyntaxRow{"NaN", "NaN", false}, SyntaxRow{"Infinity", "Infinity", false},
                    SyntaxRow{"Inf", "inf", false}, SyntaxRow{"Hex", "0x1F", false},
                    SyntaxRow{"Grouped", "1,000", false}, SyntaxRow{"InnerBlank", "1 000", false},
                    SyntaxRow{"FullWidthDigits", "\xEF\xBC\x91\xEF\xBC\x92", false},
                    SyntaxRow{"ArabicIndicDigit", "\xD9\xA3", false},
                    SyntaxRow{"TrailingLetters", "12abc", false},
                    SyntaxRow{"ExponentWithoutDigits", "1e", false},
                    SyntaxRow{"ExponentSignWithoutDigits", "1e+", false},
                    SyntaxRow{"DoubleSign", "--1", false}, SyntaxRow{"TwoPoints", "1.2.3", false},
                    SyntaxRow{"FractionalExponent", "1e2.5", false},
                    SyntaxRow{"DecimalComma", "1,5", false},
                    SyntaxRow{"SignAfterBlank", "- 1", false},
                    SyntaxRow{"NewlineIsNoBlank", "1\n", false}),
    RowName<SyntaxRow>);

// The length 3 is given because a view made from the bare literal would end at the NUL and see
// only "1". The literal is split so that the 2 does not become part of the octal escape before it.
// The table could not hold this case, as its rows are plain C strings.
TEST(IsNumericOrEmptyEmbedded, NulCharacterIsNotANumber) {
  EXPECT_FALSE(
      IsNumericOrEmpty(std::string_view("1\0"
                                        "2",
                                        3)));
}

// ---- ParseNumber ------------------------------------------------------------------------------

struct ParseRow {
  const char* name;
  const char* text;
  // No value means that the text must be refused, which is different from reading it as zero.
  std::optional<double> expected;
};
void PrintTo(const ParseRow& row, std::ostream* os) {
  *os << row.name;
}

class ParseNumberTest : public testing::TestWithParam<ParseRow> {};

TEST_P(ParseNumberTest, Reads) {
  const ParseRow& row = GetParam();
  const std::optional<double> value = ParseNumber(row.text);
  // An assertion rather than an expectation, because the lines below read both optionals and must
  // not be reached when only one of them has a value.
  ASSERT_EQ(value.has_value(), row.expected.has_value()) << '"' << row.text << '"';
  if (value) {
    // Bit-exact, and the sign of zero and infinity counts.
    EXPECT_EQ(*value, *row.expected) << '"' << row.text << '"';
    EXPECT_EQ(std::signbit(*value), std::signbit(*row.expected)) << '"' << row.text << '"';
  }
}

// A number out of range still has a value: infinity when too large, zero when too small, both with
// the sign kept. Digits and exponent have to be judged together: 1000e306 is 1e309 and overflows,
// 1000000e-329 is 1e-323 and still fits as a denormal, and 0e99999 is zero despite its exponent.
// 0.00001e-320 is 1e-325, less than half the smallest denormal, and so becomes zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseNumberTest,
    testing::Values(
        ParseRow{"EmptyIsZero", "", 0.0}, ParseRow{"Whole", "32768", 32768.0},
        ParseRow{"DecimalIsExact", "1.8432", 1.8432}, ParseRow{"TenthIsExact", "0.1", 0.1},
        ParseRow{"Blanks", " 12 ", 12.0}, ParseRow{"Plus", "+5", 5.0},
        ParseRow{"NegativeFraction", "-.5", -0.5}, ParseRow{"Exponent", "1e+5", 1e5},
        ParseRow{"SmallExponent", "5E-07", 5e-7}, ParseRow{"Overflow", "1e999", kInf},
        ParseRow{"NegativeOverflow", "-1e999", -kInf},
        ParseRow{"OverflowByDigits", "1000e306", kInf},
        ParseRow{"HugeExponentDigits", "1e99999999999999999999", kInf},
        ParseRow{"Denormal", "1e-320", 1e-320}, ParseRow{"Underflow", "1e-400", 0.0},
        ParseRow{"NegativeUnderflow", "-1e-400", -0.0},
        ParseRow{"UnderflowWithLeadingZeros", "0.00001e-320", 0.0},
        ParseRow{"BigMantissaToDenormal", "1000000e-329", 1e-323},
        ParseRow{"FractionOverflow", "0.1e310", kInf},
        ParseRow{"ZeroTimesHugeExponent", "0e99999", 0.0},
        ParseRow{"ClampedInfinityText", "1.79769313486232E+308", kInf},
        ParseRow{"LargestDoubleText", "1.7976931348623157e308", std::numeric_limits<double>::max()},
        ParseRow{"Letters", "abc", std::nullopt}, ParseRow{"OnlyBlank", " ", std::nullopt},
        ParseRow{"Grouped", "1,000", std::nullopt}),
    RowName<ParseRow>);

// ---- ReadDisplayedNumber ----------------------------------------------------------------------

struct DisplayedRow {
  const char* name;
  const char* text;
  double expected;
};
void PrintTo(const DisplayedRow& row, std::ostream* os) {
  *os << row.name;
}

class ReadDisplayedNumberTest : public testing::TestWithParam<DisplayedRow> {};

TEST_P(ReadDisplayedNumberTest, Reads) {
  const DisplayedRow& row = GetParam();
  EXPECT_EQ(ReadDisplayedNumber(row.text), row.expected) << '"' << row.text << '"';
}

// Commas are ignored, and text without grouping reads as well, even in exponent form. Whatever
// cannot be read gives 0, so a caller cannot tell it from a real zero.
INSTANTIATE_TEST_SUITE_P(Cases, ReadDisplayedNumberTest,
                         testing::Values(DisplayedRow{"Grouped", "64,000", 64000.0},
                                         DisplayedRow{"GroupedWithDecimals", "15,625.00", 15625.0},
                                         DisplayedRow{"Negative", "-1,234.5", -1234.5},
                                         DisplayedRow{"EmptyIsZero", "", 0.0},
                                         DisplayedRow{"SmallDecimals", "0.000064", 0.000064},
                                         DisplayedRow{"LongGrouped", "100,000,000,000,000,000,000",
                                                      1e20},
                                         DisplayedRow{"PlainNumberText", "5E-07", 5e-7},
                                         DisplayedRow{"UnreadableIsZero", "abc", 0.0},
                                         DisplayedRow{"MinusOnlyIsZero", "-", 0.0}),
                         RowName<DisplayedRow>);

// Dashes are what the formatters write for values that are not finite. Reading them as NaN keeps
// such a value apart from the zero that other unreadable text gives.
TEST(ReadDisplayedNumberNaN, DashesGiveNaN) {
  EXPECT_TRUE(std::isnan(ReadDisplayedNumber("---")));
}

TEST(ReadDisplayedNumberRoundTrip, EveryUnitPatternReadsBackItsRoundedValue) {
  for (const char* pattern : {"#,###,###,###", "#,###,###,##0.00", "#,###,##0.00#####",
                              "##,###,##0.00###", "##,##0.00", "##,##0"}) {
    // The texts are compared and not the values, since a pattern may drop digits: 3906.25 with
    // "##,##0" shows "3,906", which reads as 3906 and shows the same again. 0.064 with
    // "#,###,###,###" gives an empty text, which reads as 0 and stays empty.
    for (const double value : {64000.0, 15625.0, 0.064, 3906.25, -1234.5, 123456789.0}) {
      const std::string shown = FormatPattern(value, pattern);
      EXPECT_EQ(FormatPattern(ReadDisplayedNumber(shown), pattern), shown)
          << value << " with " << pattern;
    }
  }
}

// ---- LeadingNumber ----------------------------------------------------------------------------

class LeadingNumberTest : public testing::TestWithParam<DisplayedRow> {};

TEST_P(LeadingNumberTest, Reads) {
  const DisplayedRow& row = GetParam();
  EXPECT_EQ(LeadingNumber(row.text), row.expected) << '"' << row.text << '"';
}

// Leading blanks are skipped and reading stops at the first character that no longer fits. An
// exponent counts only with digits behind it, so "1e+" gives 1 but "1e5x" gives 1e5. A comma ends
// the number: "1,000" is 1 here and 1000 for ReadDisplayedNumber. Without any number at the start
// the result is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingNumberTest,
    testing::Values(
        DisplayedRow{"DigitsThenLetters", "12abc", 12.0}, DisplayedRow{"Letters", "abc", 0.0},
        DisplayedRow{"Empty", "", 0.0}, DisplayedRow{"LeadingBlanks", "  -3.5 V", -3.5},
        DisplayedRow{"LeadingTab", "\t7", 7.0}, DisplayedRow{"ExponentThenLetters", "1e5x", 1e5},
        DisplayedRow{"ExponentWithoutDigits", "1e", 1.0},
        DisplayedRow{"ExponentSignWithoutDigits", "1e+", 1.0},
        DisplayedRow{"SecondPointEnds", ".5.", 0.5}, DisplayedRow{"StopsAtBlank", "1 2", 1.0},
        DisplayedRow{"OnlySign", "+", 0.0}, DisplayedRow{"DoubleSign", "--1", 0.0},
        DisplayedRow{"StopsAtComma", "1,000", 1.0}, DisplayedRow{"Overflow", "1e999abc", kInf}),
    RowName<DisplayedRow>);

// ---- RoundHalfEven ----------------------------------------------------------------------------

struct RoundRow {
  const char* name;
  double value;
  double expected;
};
void PrintTo(const RoundRow& row, std::ostream* os) {
  *os << row.name;
}

class RoundHalfEvenTest : public testing::TestWithParam<RoundRow> {};

TEST_P(RoundHalfEvenTest, Rounds) {
  const RoundRow& row = GetParam();
  EXPECT_EQ(RoundHalfEven(row.value), row.expected) << row.value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundHalfEvenTest,
    testing::Values(RoundRow{"TwoAndHalfDown", 2.5, 2.0}, RoundRow{"ThreeAndHalfUp", 3.5, 4.0},
                    RoundRow{"NegativeTwoAndHalf", -2.5, -2.0},
                    RoundRow{"NegativeThreeAndHalf", -3.5, -4.0}, RoundRow{"HalfToZero", 0.5, 0.0},
                    RoundRow{"OneAndHalf", 1.5, 2.0}, RoundRow{"BelowHalf", 2.4, 2.0},
                    RoundRow{"AboveHalf", 2.6, 3.0}, RoundRow{"NegativeAboveHalf", -2.6, -3.0},
                    RoundRow{"JustBelowHalf", 0.49999999999999994, 0.0},
                    RoundRow{"JustAboveHalf", 2.5000000000000004, 3.0},
                    RoundRow{"LargeOddWhole", 4503599627370497.0, 4503599627370497.0},
                    RoundRow{"Huge", 1e300, 1e300}, RoundRow{"Zero", 0.0, 0.0},
                    RoundRow{"PlusInfinity", kInf, kInf}),
    RowName<RoundRow>);

TEST(RoundHalfEvenNaN, StaysNaN) {
  EXPECT_TRUE(std::isnan(RoundHalfEven(kNaN)));
}

// ---- ToBinary ---------------------------------------------------------------------------------

struct BinaryRow {
  const char* name;
  std::uint64_t value;
  // The least number of digits. 0 asks for no padding and also sends the row through ToBinary.
  int width;
  const char* expected;
};
void PrintTo(const BinaryRow& row, std::ostream* os) {
  *os << row.name;
}

class ToBinaryTest : public testing::TestWithParam<BinaryRow> {};

TEST_P(ToBinaryTest, Writes) {
  const BinaryRow& row = GetParam();
  // Without a width both functions have to give the same text, so one row checks them both.
  if (row.width == 0) {
    EXPECT_EQ(ToBinary(row.value), row.expected);
  }
  EXPECT_EQ(ToBinaryPadded(row.value, row.width), row.expected);
}

// The width only adds zeros on the left and never cuts digits off: 3 at width 4 gives 0011, but
// 255 at width 4 keeps its eight digits. A negative width acts like 0. Zero is written as a single
// 0, not as an empty text, and the largest value fills all 64 digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToBinaryTest,
    testing::Values(
        BinaryRow{"Zero", 0, 0, "0"}, BinaryRow{"One", 1, 0, "1"}, BinaryRow{"Two", 2, 0, "10"},
        BinaryRow{"FullByte", 255, 0, "11111111"}, BinaryRow{"NinthBit", 256, 0, "100000000"},
        BinaryRow{"Preload", 6, 0, "110"}, BinaryRow{"LargestWord", 65535, 0, "1111111111111111"},
        BinaryRow{"LargestValue", UINT64_MAX, 0,
                  "1111111111111111111111111111111111111111111111111111111111111111"},
        BinaryRow{"PaddedToFour", 3, 4, "0011"}, BinaryRow{"PaddedZero", 0, 8, "00000000"},
        BinaryRow{"WiderThanWidth", 255, 4, "11111111"}, BinaryRow{"ExactWidth", 5, 3, "101"},
        BinaryRow{"NegativeWidthIgnored", 5, -1, "101"}),
    RowName<BinaryRow>);

}  // namespace
}  // namespace tw::core
