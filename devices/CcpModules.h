#pragma once

// The capture/compare/PWM modules of each device, as far as PWM needs them: the registers and
// bits come from the device's include file (CCPxCON, CCPRxL, the duty's two low bits and the
// mode bits), the pin from the data sheet's pin table. A module runs its PWM from Timer2, the
// timer the reset state selects, or, where the include file names its CxTSEL1:CxTSEL0 bits in
// CCPTMRS (PIC16F1825) or CCPTMRS0/CCPTMRS1 (PIC18F26K22), from Timer4 or Timer6 as well.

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
  int timer = 2;                  // the PWM's time base: 2, 4 or 6
  std::vector<int> timers = {2};  // the time bases the module may use, Timer2 first
  // The register and its two bits (CxTSEL1, CxTSEL0) that choose the time base; empty where the
  // module has only Timer2.
  std::string timerSelect;
  std::array<std::string, 2> timerSelectBits;

  std::string PinName() const { return std::string("R") + port + std::to_string(bit); }
  std::string Tris() const { return std::string("TRIS") + port; }
};

// The device's modules in number order; none for a device without one (the PIC16F84).
std::vector<CcpModule> CcpModules(const Device& device);

// CxTSEL1:CxTSEL0 for a PWM time base: 00 Timer2 (the reset value), 01 Timer4, 10 Timer6 (11 is
// reserved), as Microchip's "PWM Timer Selection" page gives the CCPTMRS of the parts with
// Timer2/4/6 (http://microchipdeveloper.com/8bit:pwmtmr). The newer parts' CCPTMRS0/1 count
// differently (01 is Timer2 there), which is why only these bits' parts use this.
unsigned TimerSelectCode(int timer);

}  // namespace tw::devices
