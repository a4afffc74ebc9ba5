#pragma once

#include <span>
#include <string_view>

namespace tw::ui {

// One entry of the oscillator modes reference: the frame (0 = PIC16, 1 = PIC18) that lists it,
// its option caption and the description the dialog shows when it is chosen.
struct OscillatorMode {
  int frame;
  std::string_view caption;
  std::string_view description;
};

inline constexpr int kOscillatorModeCount = 20;
// The entries of a frame stand in columns of this many, top to bottom.
inline constexpr int kOscillatorModesPerColumn = 4;

// All entries, PIC16 first (0 to 7), then PIC18 (8 to 19).
std::span<const OscillatorMode> OscillatorModes();

// The entry, or nullptr for a number outside 0 to 19.
const OscillatorMode* FindOscillatorMode(int entry);

// The first entry of the frame shown on the 1-based tab: 0 ("LP") and 8 ("XT").
constexpr int FirstOscillatorModeOfTab(int tab) {
  return (tab - 1) * 8;
}

}  // namespace tw::ui
