// The number text written back into boxes and labels, for any double: a text the boxes accept,
// at most 15 significant digits, that reads back as the same number to 15 digits.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "core/NumberFormat.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
using tw::fuzz::Require;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size != sizeof(double)) {
    return 0;
  }
  double value = 0;
  std::memcpy(&value, data, sizeof value);
  const std::string text = tw::core::NumberText(value);
  Require(!text.empty() && tw::core::IsNumericOrEmpty(text), "a number text", text);

  int significant = 0;
  bool leadingZeros = true;
  for (const char c : text) {
    if (c == 'E') {
      break;
    }
    if (c >= '1' && c <= '9') {
      leadingZeros = false;
    }
    if (c >= '0' && c <= '9' && !leadingZeros) {
      ++significant;
    }
  }
  Require(significant <= 15, "at most 15 significant digits", text);
  Require(text.find('e') == std::string::npos &&
              (text.find('E') == std::string::npos || text.find("E+") != std::string::npos ||
               text.find("E-") != std::string::npos),
          "exponent written E+ or E-", text);

  const std::optional<double> back = tw::core::ParseNumber(text);
  Require(back.has_value(), "reads back", text);
  if (std::isnan(value)) {
    Require(*back == 0, "NaN writes 0", text);
    return 0;
  }
  const double want = std::isinf(value) ? std::copysign(DBL_MAX, value) : value;
  Require(std::isfinite(*back), "reads back as a finite number", text);
  Require(std::fabs(*back - want) <= std::fabs(want) * 1e-14 + 5e-324,
          "reads back within 15 digits", text);
  return 0;
}
