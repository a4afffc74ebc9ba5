#pragma once

// Numbers as the calculator shows and reads them: digit patterns for result controls, the plain
// number text written back into boxes, the number syntax of the input boxes, and binary digits.
// Everything here is locale-independent: "," groups and "." is the decimal point, always.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::core {

// Formats a value with a digit pattern such as "##,##0.00" or "#,###,###,###".
// "0" is a digit always shown, "#" a digit shown only when significant; left of the point every
// integer digit is shown, and without a "0" there a number that comes to 0 shows nothing left of
// the point. A "," left of the point groups the integer digits by threes. After the point, the
// "0"s give the least and the "0"s and "#"s the most decimals; the value is rounded to the most,
// halves away from zero on the exact value of the double, and trailing zero decimals beyond the
// least are dropped (the point too when no decimals remain). Negative values get a leading "-"
// unless they come to zero. Other pattern characters are ignored. NaN and infinities give "---".
std::string FormatPattern(double value, std::string_view pattern);

// The same pattern applied to a number held as text (number text such as "6.775E-05", or a text
// the pattern itself produced, with grouping commas), rounding the decimal digits of the text
// rather than the nearest double: "6.775E-05" at 7 decimals is exactly halfway and goes away from
// zero to "0.0000678". "---" stays "---", and so does a text too large for a double; the empty
// text and a text that is no number show as 0, as ReadDisplayedNumber reads them.
std::string FormatNumberText(std::string_view text, std::string_view pattern);

// The text of a number written back into a box or label: like C's "%.15G" (at most 15
// significant digits, no trailing zeros, "5E-07" / "1E+15" exponent form), with "." always.
// NaN gives "0" and the infinities the largest double, so the text always reads back as a
// finite number (the largest doubles as 1.79769313486231E+308, since rounding them up to 15
// digits would pass the largest double); negative zero gives "0".
std::string NumberText(double value);

// True when the text is empty or is a number: apart from leading and trailing blanks (space and
// tab), an optional sign, digits with at most one ".", at least one digit, and an optional
// exponent ("E" or "e", optional sign, at least one digit). A text of only blanks is not a number.
bool IsNumericOrEmpty(std::string_view text);

// The value of a text IsNumericOrEmpty accepts (empty gives 0), std::nullopt for any other text.
// Decimal texts are read exactly; overflow gives +-inf and underflow a denormal or 0.
std::optional<double> ParseNumber(std::string_view text);

// Reads back what a result label shows after a pattern ("64,000", "15,625.00", "" for 0): grouping
// commas are skipped, "---" gives NaN, anything unreadable 0.
double ReadDisplayedNumber(std::string_view text);

// The leading number of a text, as BASIC's Val reads it: leading blanks skipped, then the longest
// prefix that is a number; 0 when there is none ("12abc" gives 12).
double LeadingNumber(std::string_view text);

// Nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
double RoundHalfEven(double x);

// Binary digits, most significant first, without leading zeros; 0 gives "0".
std::string ToBinary(std::uint64_t value);

// ToBinary right-aligned and zero-padded to at least `width` digits.
std::string ToBinaryPadded(std::uint64_t value, int width);

}  // namespace tw::core
