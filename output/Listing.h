#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "output/LanguageTokens.h"

namespace tw::devices {
struct Device;
}

namespace tw::output {

enum class Series { None, Pic16, Pic18 };

// What the listings read: mostly the texts the window shows, copied unchanged, plus a few states.
struct ListingInputs {
  Series series = Series::None;
  std::string prescalerText;   // cbPre text, e.g. "1:8"
  std::string postscalerText;  // cbPost text
  int postscalerIndex = 0;     // list index of cbPost; -1 with nothing selected (field reads -8)
  std::string preloadText;     // txtRegVal
  long preloadValue = 0;       // slider position
  std::string preloadHighHex;  // txtHexH
  std::string preloadLowHex;   // txtHexL
  std::string frequencyText;   // lblHz caption
  std::string frequencyUnit;   // btnHertz caption
  std::string periodText;      // lblInterrupt caption
  std::string periodUnit;      // btnInterrupt caption ("µs" in UTF-8)
  std::string timeoutText;     // txtTimeout
  std::string overheadText;    // txtOverhead
  std::string prescalerBits;   // txtPreBits: three characters for Timer0, two for the others
  std::string postscalerBits;  // txtPostBits
  int prescalerBypass = 1;     // PSA bit
  bool foscDiv4 = false;
  bool tmr0Adjust = false;
  bool pr2Adjust = false;
  int counterMode = 0;  // 0 8-bit, 1 16-bit
  // A chosen device writes its own register and bit names and leaves the timers it lacks
  // "NOT AVAILABLE"; without one the series' reference device writes the series' listings
  // (devices::AnyDevice).
  const devices::Device* device = nullptr;

  bool operator==(const ListingInputs&) const = default;
};

// Text of box 3 while PIC16 is selected (that series has no Timer3); no line break.
inline constexpr std::string_view kNotAvailable = "NOT AVAILABLE";

// One box per timer, Timer0 to Timer6. The series have Timer0..Timer3 at most, so boxes 4..6
// are written only for a device that has those timers.
inline constexpr std::size_t kListingBoxes = 7;
using Listings = std::array<std::string, kListingBoxes>;

// Writes the listing texts (box N for TimerN), reusing the strings' capacity. With no series
// selected nothing is written and the result is false.
bool BuildListings(const ListingInputs& in, const LanguageTokens& tokens, Listings& out);

}  // namespace tw::output
