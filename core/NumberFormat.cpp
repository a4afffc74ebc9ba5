#include "core/NumberFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace tw::core {
namespace {

constexpr std::string_view kNotANumber = "---";

// Floating-point to_chars and from_chars where the C++ library has them; elsewhere (the
// WebAssembly build's library) the C library's exact conversions, which give the same texts and
// values: printf's %f and %g round the exact binary value as to_chars does, and strtod rounds
// correctly as from_chars does.
#if defined(__cpp_lib_to_chars)
char* WriteFixed(char* first, char* last, double value, int decimals) {
  return std::to_chars(first, last, value, std::chars_format::fixed, decimals).ptr;
}
char* WriteGeneral(char* first, char* last, double value, int digits) {
  return std::to_chars(first, last, value, std::chars_format::general, digits).ptr;
}
// False when the value is out of a double's range (then `value` is left alone).
bool ReadDouble(std::string_view number, double& value) {
  return std::from_chars(number.data(), number.data() + number.size(), value).ec !=
         std::errc::result_out_of_range;
}
#else
char* WritePrinted(char* first, char* last, const char* format, double value, int precision) {
  const int written =
      std::snprintf(first, static_cast<std::size_t>(last - first), format, precision, value);
  return written < 0 ? first : first + std::min<std::ptrdiff_t>(written, last - first - 1);
}
char* WriteFixed(char* first, char* last, double value, int decimals) {
  return WritePrinted(first, last, "%.*f", value, decimals);
}
char* WriteGeneral(char* first, char* last, double value, int digits) {
  return WritePrinted(first, last, "%.*g", value, digits);
}
bool ReadDouble(std::string_view number, double& value) {
  const std::string text(number);
  const double read = std::strtod(text.c_str(), nullptr);
  // from_chars refuses a value that rounds to infinity, or to zero from digits that are not all
  // zero; a value below the normal range it returns as strtod does.
  if (std::isinf(read)) {
    return false;
  }
  if (read == 0.0 && text.find_first_of("123456789") < text.find_first_of("eE")) {
    return false;
  }
  value = read;
  return true;
}
#endif

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsSign(char c) {
  return c == '+' || c == '-';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Length of the longest prefix of `text` that is a number (sign, digits with at most one point,
// at least one digit, optional exponent with at least one digit); 0 when there is none. An "E"
// without digits after it is not part of the number, so "1e" has the prefix "1".
std::size_t NumberPrefixLength(std::string_view text) {
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
  if (IsSign(at(i))) {
    ++i;
  }
  int digits = 0;
  for (; IsDigit(at(i)); ++i) {
    ++digits;
  }
  if (at(i) == '.') {
    ++i;
    for (; IsDigit(at(i)); ++i) {
      ++digits;
    }
  }
  if (digits == 0) {
    return 0;
  }
  std::size_t end = i;
  if (at(i) == 'e' || at(i) == 'E') {
    std::size_t j = i + 1;
    if (IsSign(at(j))) {
      ++j;
    }
    std::size_t k = j;
    while (IsDigit(at(k))) {
      ++k;
    }
    if (k > j) {
      end = k;
    }
  }
  return end;
}

// from_chars leaves its output alone when the value is out of range, so the direction is taken
// from the decimal exponent of the leading significant digit: above 0 it can only have overflowed.
bool OverflowsUpward(std::string_view number) {
  std::size_t i = 0;
  if (i < number.size() && IsSign(number[i])) {
    ++i;
  }
  bool found = false;
  bool afterPoint = false;
  std::int64_t magnitude = 0;
  std::int64_t fractionIndex = 0;
  for (; i < number.size() && (IsDigit(number[i]) || number[i] == '.'); ++i) {
    const char c = number[i];
    if (c == '.') {
      afterPoint = true;
    } else if (!afterPoint) {
      if (found) {
        ++magnitude;
      } else if (c != '0') {
        found = true;
      }
    } else {
      ++fractionIndex;
      if (!found && c != '0') {
        found = true;
        magnitude = -fractionIndex;
      }
    }
  }
  std::int64_t exponent = 0;
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < number.size() && IsSign(number[i])) {
      negative = number[i] == '-';
      ++i;
    }
    // Saturates well past any double's range so that a long run of exponent digits cannot wrap.
    constexpr std::int64_t kSaturated = 1'000'000'000'000;
    for (; i < number.size() && IsDigit(number[i]); ++i) {
      exponent = std::min(kSaturated, exponent * 10 + (number[i] - '0'));
    }
    if (negative) {
      exponent = -exponent;
    }
  }
  return found && magnitude + exponent > 0;
}

// `number` must be a whole number text as NumberPrefixLength measures it.
double ConvertNumber(std::string_view number) {
  const bool negative = number.front() == '-';
  if (number.front() == '+') {
    number.remove_prefix(1);  // from_chars takes no plus sign
  }
  double value = 0.0;
  if (!ReadDouble(number, value)) {
    value = OverflowsUpward(number) ? std::numeric_limits<double>::infinity() : 0.0;
    if (negative) {
      value = -value;
    }
  }
  return value;
}

struct PatternShape {
  int minIntegerDigits = 0;
  bool grouped = false;
  int minDecimals = 0;
  int maxDecimals = 0;
};

PatternShape ReadPattern(std::string_view pattern) {
  PatternShape shape;
  bool afterPoint = false;
  for (const char c : pattern) {
    if (c == '.') {
      afterPoint = true;
    } else if (!afterPoint) {
      if (c == '0') {
        ++shape.minIntegerDigits;
      } else if (c == ',') {
        shape.grouped = true;
      }
    } else if (c == '0') {
      ++shape.minDecimals;
      ++shape.maxDecimals;
    } else if (c == '#') {
      ++shape.maxDecimals;
    }
  }
  return shape;
}

// A double is m * 2^e with m odd; its exact decimal expansion then has exactly -e decimals, the
// last of them a 5. So it lies exactly halfway at `decimals` places only when -e is decimals + 1.
bool IsHalfwayAt(double magnitude, int decimals) {
  if (magnitude == 0.0) {
    return false;
  }
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int lowestBit = exponent - 53 + std::countr_zero(mantissa);
  return lowestBit == -(decimals + 1);
}

// Writes `magnitude` (finite, >= 0) rounded to `decimals` places, halves away from zero, as
// "digits[.digits]" into [first, last); first[0] is kept free for a carry out of the top digit.
// Returns the start of the text; *end receives its end.
char* WriteRounded(double magnitude, int decimals, char* first, char* last, char** end) {
  first[0] = '0';
  // to_chars rounds exactly, halves to even; only an exact half needs to go the other way.
  if (!IsHalfwayAt(magnitude, decimals)) {
    *end = WriteFixed(first + 1, last, magnitude, decimals);
    return first + 1;
  }
  char* stop = WriteFixed(first + 1, last, magnitude, decimals + 1);
  --stop;  // the final 5
  if (decimals == 0) {
    --stop;  // and the point before it
  }
  *end = stop;
  for (char* p = stop - 1;; --p) {
    if (*p == '.') {
      continue;
    }
    if (*p != '9') {
      ++*p;
      return p == first ? first : first + 1;
    }
    *p = '0';
  }
}

// The widest fixed text a double gives: 309 integer digits, the point, the decimals, the carry.
constexpr int kIntegerDigitsMax = std::numeric_limits<double>::max_exponent10 + 1;
constexpr int kStackDecimals = 160;
constexpr std::size_t BufferSize(int decimals) {
  return static_cast<std::size_t>(kIntegerDigitsMax + decimals + 8);
}

// Lays out digits already rounded to the pattern's most decimals: `integer` may carry leading
// zeros and `decimals` trailing ones; the sign is shown only when the number does not come to 0.
std::string LayOut(bool negative, std::string_view integer, std::string_view decimals,
                   const PatternShape& shape) {
  integer.remove_prefix(std::min(integer.find_first_not_of('0'), integer.size()));
  while (decimals.size() > static_cast<std::size_t>(shape.minDecimals) && decimals.back() == '0') {
    decimals.remove_suffix(1);
  }
  const std::size_t decimalPadding =
      static_cast<std::size_t>(shape.minDecimals) > decimals.size()
          ? static_cast<std::size_t>(shape.minDecimals) - decimals.size()
          : 0;
  const bool comesToZero =
      integer.empty() && decimals.find_first_not_of('0') == std::string_view::npos;

  const std::size_t padding =
      static_cast<std::size_t>(shape.minIntegerDigits) > integer.size()
          ? static_cast<std::size_t>(shape.minIntegerDigits) - integer.size()
          : 0;
  const std::size_t integerDigits = integer.size() + padding;
  const std::size_t separators = shape.grouped && integerDigits > 0 ? (integerDigits - 1) / 3 : 0;
  const bool minus = negative && !comesToZero;
  const std::size_t decimalDigits = decimals.size() + decimalPadding;

  std::string out;
  out.reserve((minus ? 1 : 0) + integerDigits + separators +
              (decimalDigits == 0 ? 0 : decimalDigits + 1));
  if (minus) {
    out.push_back('-');
  }
  for (std::size_t i = 0; i < integerDigits; ++i) {
    if (i > 0 && shape.grouped && (integerDigits - i) % 3 == 0) {
      out.push_back(',');
    }
    out.push_back(i < padding ? '0' : integer[i - padding]);
  }
  if (decimalDigits > 0) {
    out.push_back('.');
    out.append(decimals);
    out.append(decimalPadding, '0');
  }
  return out;
}

// The digits of a number text without leading zeros, and where the decimal point falls among
// them: 6.775E-05 gives "6775" with the point at -4 (0.00006775), 1,200 gives "1200" at 4.
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  std::int64_t point = 0;
};

// `number` must be a whole number text as NumberPrefixLength measures it, and not zero.
DecimalDigits ReadDecimalDigits(std::string_view number) {
  DecimalDigits out;
  std::size_t i = 0;
  if (IsSign(number[i])) {
    out.negative = number[i] == '-';
    ++i;
  }
  bool afterPoint = false;
  for (; i < number.size() && (IsDigit(number[i]) || number[i] == '.'); ++i) {
    if (number[i] == '.') {
      afterPoint = true;
      continue;
    }
    if (out.digits.empty() && number[i] == '0') {
      if (afterPoint) {
        --out.point;  // a leading zero after the point moves the first digit one place down
      }
      continue;
    }
    out.digits.push_back(number[i]);
    if (!afterPoint) {
      ++out.point;
    }
  }
  if (i < number.size()) {  // the exponent
    ++i;
    bool negative = false;
    if (IsSign(number[i])) {
      negative = number[i] == '-';
      ++i;
    }
    // A finite nonzero value keeps its exponent within a few hundred; saturating is only a guard.
    constexpr std::int64_t kSaturated = 1'000'000;
    std::int64_t exponent = 0;
    for (; i < number.size(); ++i) {
      exponent = std::min(kSaturated, exponent * 10 + (number[i] - '0'));
    }
    out.point += negative ? -exponent : exponent;
  }
  return out;
}

}  // namespace

namespace {

std::string FormatFinite(double value, std::string_view pattern) {
  const PatternShape shape = ReadPattern(pattern);

  std::array<char, BufferSize(kStackDecimals)> stackBuffer;
  std::unique_ptr<char[]> heapBuffer;
  char* buffer = stackBuffer.data();
  std::size_t bufferSize = stackBuffer.size();
  if (shape.maxDecimals > kStackDecimals) {
    bufferSize = BufferSize(shape.maxDecimals);
    heapBuffer = std::make_unique<char[]>(bufferSize);
    buffer = heapBuffer.get();
  }
  char* end = nullptr;
  const char* text =
      WriteRounded(std::fabs(value), shape.maxDecimals, buffer, buffer + bufferSize, &end);

  const std::string_view digits(text, static_cast<std::size_t>(end - text));
  const std::size_t point = digits.find('.');
  const std::string_view integer = digits.substr(0, point);
  const std::string_view decimals =
      point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
  return LayOut(value < 0, integer, decimals, shape);
}

std::string FormatText(std::string_view text, std::string_view pattern) {
  std::string ungrouped;
  ungrouped.reserve(text.size());
  for (const char c : text) {
    if (c != ',') {
      ungrouped.push_back(c);
    }
  }
  const std::string_view number = TrimBlanks(ungrouped);
  if (number == kNotANumber) {
    return std::string(kNotANumber);
  }
  const PatternShape shape = ReadPattern(pattern);
  const std::optional<double> value = ParseNumber(number);
  if (!value || *value == 0.0) {
    return LayOut(false, {}, {}, shape);
  }
  if (!std::isfinite(*value)) {
    return std::string(kNotANumber);  // as the double it reads as would show
  }
  const DecimalDigits decimal = ReadDecimalDigits(number);
  const auto most = static_cast<std::int64_t>(shape.maxDecimals);
  if (decimal.point < -most) {
    // Every digit lies at least two places beyond the last decimal shown: it rounds to zero.
    return LayOut(decimal.negative, {}, {}, shape);
  }
  const std::string& digits = decimal.digits;
  const auto split = static_cast<std::size_t>(
      std::clamp<std::int64_t>(decimal.point, 0, static_cast<std::int64_t>(digits.size())));
  std::string integer = digits.substr(0, split);
  if (decimal.point > static_cast<std::int64_t>(digits.size())) {
    integer.append(static_cast<std::size_t>(decimal.point) - digits.size(), '0');
  }
  std::string fraction(decimal.point < 0 ? static_cast<std::size_t>(-decimal.point) : 0, '0');
  fraction.append(digits, split);
  if (fraction.size() > static_cast<std::size_t>(shape.maxDecimals)) {
    // The text is exact, so a first dropped digit of 5 or more is a half or more: away from zero.
    const bool up = fraction[static_cast<std::size_t>(shape.maxDecimals)] >= '5';
    fraction.resize(static_cast<std::size_t>(shape.maxDecimals));
    if (up) {
      std::string all = "0" + integer + fraction;
      for (auto p = all.rbegin(); p != all.rend(); ++p) {
        if (*p != '9') {
          ++*p;
          break;
        }
        *p = '0';
      }
      integer = all.substr(0, all.size() - fraction.size());
      fraction = all.substr(integer.size());
    }
  }
  return LayOut(decimal.negative, integer, fraction, shape);
}

std::string WriteNumberText(double value) {
  if (std::isnan(value)) {
    return "0";
  }
  if (std::isinf(value)) {
    value = std::copysign(std::numeric_limits<double>::max(), value);
  }
  if (value == 0.0) {
    return "0";  // also for -0, which would otherwise show as "-0"
  }
  // Rounded to 15 digits, the largest doubles come out above the largest double and would read
  // back as infinity; they get the largest 15-digit text that still reads as a number.
  constexpr double kLargestText = 1.79769313486231e308;
  if (std::fabs(value) > kLargestText) {
    return value < 0 ? "-1.79769313486231E+308" : "1.79769313486231E+308";
  }
  std::array<char, 64> buffer;
  char* end = WriteGeneral(buffer.data(), buffer.data() + buffer.size(), value, 15);
  std::string out(buffer.data(), end);
  std::replace(out.begin(), out.end(), 'e', 'E');
  return out;
}

}  // namespace

std::string FormatPattern(double value, std::string_view pattern) {
  if (!std::isfinite(value)) {
    return std::string(kNotANumber);
  }
  return FormatFinite(value, pattern);
}

std::string NumberText(double value) {
  return WriteNumberText(value);
}

std::string FormatNumberText(std::string_view text, std::string_view pattern) {
  return FormatText(text, pattern);
}

bool IsNumericOrEmpty(std::string_view text) {
  if (text.empty()) {
    return true;
  }
  const std::string_view number = TrimBlanks(text);
  return !number.empty() && NumberPrefixLength(number) == number.size();
}

std::optional<double> ParseNumber(std::string_view text) {
  if (text.empty()) {
    return 0.0;
  }
  if (!IsNumericOrEmpty(text)) {
    return std::nullopt;
  }
  return ConvertNumber(TrimBlanks(text));
}

double ReadDisplayedNumber(std::string_view text) {
  if (text == kNotANumber) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  std::string ungrouped;
  ungrouped.reserve(text.size());
  for (const char c : text) {
    if (c != ',') {
      ungrouped.push_back(c);
    }
  }
  return ParseNumber(ungrouped).value_or(0.0);
}

double LeadingNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  const std::size_t length = NumberPrefixLength(text);
  return length == 0 ? 0.0 : ConvertNumber(text.substr(0, length));
}

double RoundHalfEven(double x) {
  const double nearest = std::round(x);  // halves away from zero
  // nearest - x is exact here (Sterbenz), so the comparison finds true halves only.
  if (std::fabs(nearest - x) == 0.5 && std::fmod(nearest, 2.0) != 0.0) {
    return std::copysign(std::fabs(nearest) - 1.0, x);
  }
  return nearest;
}

std::string ToBinary(std::uint64_t value) {
  return ToBinaryPadded(value, 1);
}

std::string ToBinaryPadded(std::uint64_t value, int width) {
  const auto digits = std::max<std::size_t>(std::bit_width(value), 1);
  std::string out(std::max(digits, static_cast<std::size_t>(std::max(width, 0))), '0');
  for (auto p = out.rbegin(); value != 0; ++p, value >>= 1) {
    *p = static_cast<char>('0' + (value & 1U));
  }
  return out;
}

}  // namespace tw::core
