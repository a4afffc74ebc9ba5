#pragma once

// The C names of MPLAB XC8's device headers where they spell a bit differently from gputils'
// include files, per family. The PIC16 headers (PIC16Fxxx_DFP and PIC12-16F1xxx_DFP, e.g.
// pic16f73.h, pic16f1503.h) name T1CON's bit 2 only nT1SYNC (besides T1INSYNC): neither
// NOT_T1SYNC nor T1SYNC compiles there. The PIC18 headers (pic18f4620.h, pic18f26k22.h) keep
// NOT_T1SYNC, T1SYNC, NOT_T3SYNC and T3SYNC beside nT1SYNC and nT3SYNC, so nothing changes there.

#include <array>
#include <string_view>
#include <utility>

#include "devices/Devices.h"

namespace tw::output {

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kXc8Pic16BitNames = {{
    {"NOT_T1SYNC", "nT1SYNC"},
    {"T1SYNC", "nT1SYNC"},
}};

// XC8's name of the bit gputils (or the series' listing) calls `bit`.
constexpr std::string_view Xc8BitName(std::string_view bit, bool pic18) {
  if (!pic18) {
    for (const auto& [include, c] : kXc8Pic16BitNames) {
      if (include == bit) {
        return c;
      }
    }
  }
  return bit;
}

// Whether XC8's header for the device has that bit: the include file's bit under the same name,
// or one the table renames to it.
inline bool HasXc8Bit(const devices::Device& device, std::string_view reg, std::string_view bit) {
  const bool pic18 = device.series == devices::Series::Pic18;
  if (Xc8BitName(bit, pic18) == bit && device.hasBit(reg, bit)) {
    return true;
  }
  for (const auto& [include, c] : kXc8Pic16BitNames) {
    if (!pic18 && c == bit && device.hasBit(reg, include)) {
      return true;
    }
  }
  return false;
}

}  // namespace tw::output
