// The display patterns of the result labels with any double and any pattern: the text must be a
// plain grouped decimal (or "---"), within the pattern's decimals, no further from the value than
// the rounding allows, and read back and formatted again it must come out the same, since the
// self-formatting labels reformat what they show.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/NumberFormat.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using tw::fuzz::Require;

struct Shape {
  int minIntegerDigits = 0;
  bool grouped = false;
  int minDecimals = 0;
  int maxDecimals = 0;
};

Shape ShapeOf(std::string_view pattern) {
  Shape shape;
  bool afterPoint = false;
  for (const char c : pattern) {
    if (c == '.') {
      afterPoint = true;
    } else if (!afterPoint) {
      shape.minIntegerDigits += c == '0';
      shape.grouped = shape.grouped || c == ',';
    } else {
      shape.minDecimals += c == '0';
      shape.maxDecimals += c == '0' || c == '#';
    }
  }
  return shape;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double) || size > sizeof(double) + 200) {
    return 0;
  }
  double value = 0;
  std::memcpy(&value, data, sizeof value);
  const std::string_view pattern(reinterpret_cast<const char*>(data) + sizeof value,
                                 size - sizeof value);
  const std::string input = tw::core::NumberText(value) + " with \"" + std::string(pattern) + "\"";
  const std::string text = tw::core::FormatPattern(value, pattern);
  if (!std::isfinite(value)) {
    Require(text == "---", "a value beyond the numbers shows ---", input);
    return 0;
  }

  const Shape shape = ShapeOf(pattern);
  std::string_view rest = text;
  if (!rest.empty() && rest.front() == '-') {
    rest.remove_prefix(1);
    Require(value < 0 && !rest.empty(), "a minus only before a negative number", input);
  }
  const std::size_t point = rest.find('.');
  const std::string_view integer = rest.substr(0, point);
  const std::string_view decimals =
      point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);
  int digits = 0;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    const std::size_t fromEnd = integer.size() - i;
    if (shape.grouped && fromEnd % 4 == 0) {
      Require(integer[i] == ',', "grouped by threes", input);
    } else {
      Require(IsDigit(integer[i]), "integer digits only", input);
      ++digits;
    }
  }
  Require(integer.empty() || integer.front() != ',', "no leading separator", input);
  Require(digits >= shape.minIntegerDigits, "at least the pattern's integer digits", input);
  for (const char c : decimals) {
    Require(IsDigit(c), "decimal digits only", input);
  }
  Require(point == std::string_view::npos ||
              (static_cast<int>(decimals.size()) >= std::max(shape.minDecimals, 1) &&
               static_cast<int>(decimals.size()) <= shape.maxDecimals),
          "the pattern's decimals", input);
  Require(point != std::string_view::npos || shape.minDecimals == 0, "the least decimals shown",
          input);

  const double shown = tw::core::ReadDisplayedNumber(text);
  if (shape.maxDecimals <= 15 && std::fabs(value) < 1e15) {
    const double step = std::pow(10.0, -shape.maxDecimals);
    Require(std::fabs(shown - value) <= step / 2 * (1 + 1e-9) + std::fabs(value) * 1e-15,
            "rounded to the pattern's decimals", input);
  }
  Require(tw::core::FormatPattern(shown, pattern) == text,
          "formatting what it shows changes nothing", input + " shows " + text);
  return 0;
}
