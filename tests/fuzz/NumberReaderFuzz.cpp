// The number reader of every input box: IsNumericOrEmpty, ParseNumber and LeadingNumber on any
// bytes. Besides surviving them, the three must agree with each other, with the number syntax
// written as a regular expression, and with the C library's reading of the same text. The labels'
// reformatting of any text is checked to settle after one pass.

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "core/NumberFormat.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using tw::fuzz::Require;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// Blanks, a sign, digits with at most one point and at least one digit, an optional exponent.
bool MatchesNumberSyntax(std::string_view text) {
  static const std::regex kNumber(
      R"([ \t]*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?[ \t]*)",
      std::regex::ECMAScript | std::regex::optimize);
  return std::regex_match(text.begin(), text.end(), kNumber);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool numeric = tw::core::IsNumericOrEmpty(text);
  const std::optional<double> value = tw::core::ParseNumber(text);
  Require(numeric == value.has_value(), "ParseNumber reads what IsNumericOrEmpty accepts", text);
  // The standard library's regex recurses per character; long texts would only test its stack.
  if (size <= 200) {
    Require(numeric == (text.empty() || MatchesNumberSyntax(text)), "number syntax", text);
  }

  const double leading = tw::core::LeadingNumber(text);
  Require(!std::isnan(leading), "LeadingNumber is a number", text);
  const double shown = tw::core::ReadDisplayedNumber(text);
  Require(!std::isnan(shown) || text == "---", "ReadDisplayedNumber is a number", text);

  // The self-formatting labels round whatever text they hold; their own text must stay as it is.
  for (const std::string_view pattern :
       {"#,###,###,###", "#,###,##0.00#####", "##,###,##0.00###"}) {
    const std::string formatted = tw::core::FormatNumberText(text, pattern);
    Require(tw::core::FormatNumberText(formatted, pattern) == formatted,
            "a label's own text reformats to itself", text);
  }

  if (value && !text.empty()) {
    Require(!std::isnan(*value), "ParseNumber is a number", text);
    Require(leading == *value, "an accepted text is its own leading number", text);
    // strtod reads every text the boxes accept (and more); on those it must give the same value,
    // up to how a denormal result is rounded or flushed.
    const std::string number(Trimmed(text));
    char* end = nullptr;
    errno = 0;
    const double reference = std::strtod(number.c_str(), &end);
    Require(end == number.c_str() + number.size(), "strtod reads the whole number", text);
    if (std::fabs(reference) >= DBL_MIN || std::isinf(reference)) {
      Require(*value == reference, "ParseNumber reads as strtod", text);
    } else {
      Require(std::fabs(*value) < DBL_MIN, "a denormal stays tiny", text);
    }
  }
  return 0;
}
