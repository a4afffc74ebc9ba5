#pragma once

// The display units the user steps through by clicking them.

#include <string_view>

namespace tw::core {

// The micro sign (U+00B5) as the program shows it.
inline constexpr std::string_view kMicroSeconds = "\xC2\xB5s";

// "ns" -> "µs" -> "ms" -> "s" -> "ns". Sets `divisor` (ns per unit) to that of the returned unit;
// any other text returns "" and leaves the divisor alone.
std::string_view NextTimeUnit(std::string_view unit, double& divisor);
// "Hz" -> "kHz" -> "MHz" -> "Hz", setting the divisor (Hz per unit) likewise.
std::string_view NextFrequencyUnit(std::string_view unit, double& divisor);
// Hz per unit of a frequency caption: 1, 1000, 1000000; 0 for any other text.
double FrequencyUnitDivisor(std::string_view unit);
// ns per unit of a period caption: 1, 1000, 1000000, 1000000000; 0 for any other text.
double TimeUnitDivisor(std::string_view unit);

}  // namespace tw::core
