#pragma once

#include <array>
#include <string_view>

namespace tw::core {

struct OscillatorPreset {
  std::string_view caption;  // the option button's caption
  std::string_view text;     // what the click writes into the frequency box
};

inline constexpr std::array<OscillatorPreset, 17> kOscillatorPresets = {{
    {"100 kHz", "100"}, {"250 kHz", "250"}, {"500 kHz", "500"}, {"1 MHz", "1"},
    {"2 MHz", "2"},     {"4 MHz", "4"},     {"8 MHz", "8"},     {"10 MHz", "10"},
    {"12 MHz", "12"},   {"16 MHz", "16"},   {"20 MHz", "20"},   {"24 MHz", "24"},
    {"32 MHz", "32"},   {"40 MHz", "40"},   {"48 MHz", "48"},   {"64 MHz", "64"},
    {"Other", "32768"},
}};

// The preset that starts the program: "4 MHz".
inline constexpr int kDefaultPreset = 5;

struct OscillatorReading {
  double hz;              // the oscillator frequency in Hz
  std::string_view unit;  // "Hz", "kHz" or "MHz": how the typed number was read
};

// The typed number carries no unit; its size decides: above 64 and below 1000 it is kHz, above
// 999 up to 640000000 it is Hz, anything else (up to 64, or beyond) MHz.
OscillatorReading ClassifyOscillator(double number);

}  // namespace tw::core
