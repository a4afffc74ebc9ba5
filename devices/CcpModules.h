#pragma once

// The capture/compare/PWM modules of each device, as far as PWM needs them: the registers and
// bits come from the device's include file (CCPxCON, CCPRxL, the duty's two low bits and the
// mode bits), the pin from the data sheet's pin table. Every module runs its PWM from Timer2,
// the timer the reset state selects where a device lets CCPTMRS choose another.

#include <array>
#include <string>
#include <vector>

#include "devices/Devices.h"

namespace tw::devices {

struct CcpModule {
  int number;            // 1 for CCP1
  std::string name;      // "CCP1"
  std::string control;   // "CCP1CON"
  std::string dutyHigh;  // "CCPR1L": the duty's eight high bits
  // The duty's two low bits, CCPxCON<5:4>, most significant first: DC1B1, DC1B0 where the
  // include file names them so, CCP1X, CCP1Y on the older parts.
  std::array<std::string, 2> dutyLow;
  std::array<std::string, 4> mode;  // CCPxM3..CCPxM0; 11xx is PWM
  bool enhanced = false;            // an ECCP: PxM1:PxM0 = 00 is its single output
  char port = 'C';
  int bit = 2;
  int timer = 2;

  std::string PinName() const { return std::string("R") + port + std::to_string(bit); }
  std::string Tris() const { return std::string("TRIS") + port; }
};

// The device's modules in number order; none for a device without one (the PIC16F84).
std::vector<CcpModule> CcpModules(const Device& device);

}  // namespace tw::devices
