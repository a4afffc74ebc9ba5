#pragma once

// The devices the calculator knows by name: which timers each has and how they are set up, from
// the datasheets' timer chapters, beside the register and bit names of gputils' include files
// (DeviceRegisters.h). Every bit named here is checked against the include file by the tests.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "devices/DeviceRegisters.h"

namespace tw::devices {

enum class Series { Pic16, Pic18 };

// The instruction set and interrupt structure: the mid-range PIC16 saves nothing on an interrupt
// and banks with RP0/RP1; the enhanced mid-range saves the context itself and banks with BSR;
// the PIC18 has two vectors and an access bank.
enum class Core { Midrange, EnhancedMidrange, Pic18 };

// The three kinds of timer on these devices.
enum class TimerKind {
  Timer0,     // 8-bit on PIC16; 8 or 16 bits (T08BIT) on PIC18
  Counter16,  // Timer1/3/5: 16-bit, prescaler 1:1..1:8, internal or external clock
  Match8,     // Timer2/4/6: 8-bit, counts to its period register, prescaler and postscaler
};

struct BitRef {
  std::string_view reg;
  std::string_view bit;
  bool operator==(const BitRef&) const = default;
};

struct DeviceTimer {
  int number;  // 0..6
  TimerKind kind;
  std::span<const std::string_view> prescalers;  // the ratios in list order
  std::string_view control;                      // OPTION_REG, T0CON, TxCON
  std::string_view counterLow;                   // TMR0, TMR0L, TMR1L, TMR2
  std::string_view counterHigh;                  // TMR0H, TMR1H; empty for 8-bit counters
  std::string_view period;                       // PR2, PR4, PR6; empty otherwise
  // Clock source select, most significant bit first: one bit (T0CS, TMR0CS, TMR1CS) or two
  // (TMR1CS1, TMR1CS0), where 00 is Fosc/4, 01 Fosc and 10 the pin or the oscillator.
  std::array<std::string_view, 2> clockSelect;
  std::string_view edgeSelect;        // T0SE, TMR0SE (Timer0)
  std::string_view prescalerAssign;   // PSA (Timer0)
  std::string_view width8;            // T08BIT (PIC18 Timer0)
  std::string_view oscillatorEnable;  // T1OSCEN, T1SOSCEN; empty where the timer has none
  std::string_view sync;              // NOT_T1SYNC (Counter16)
  std::array<std::string_view, 3> prescalerBits;   // most significant first; unused ones empty
  std::array<std::string_view, 4> postscalerBits;  // TOUTPS3..0 or T2OUTPS3..0 (Match8)
  std::string_view on;                             // TMR0ON, TMR1ON, TMR2ON; empty if always on
  BitRef flag;
  BitRef enable;
  bool peripheral;  // its interrupt needs PEIE as well as GIE

  bool twoBitClock() const { return !clockSelect[1].empty(); }
};

// How a device makes its clock from a crystal, from the data sheets' operating speeds and
// oscillator chapters: HS (XT, LP) runs a crystal of at most `crystalMaxHz`; a PLL multiplies a
// crystal of 4 MHz to `pllMaxInputHz` by 4 (Times4), or divides its 96 MHz USB PLL by 2, 3, 4 or
// 6 (Usb96, from a 20 MHz crystal through PLLDIV = 5); the part runs at `maxHz` at most.
enum class Pll { None, Times4, Usb96 };

struct ClockLimits {
  double maxHz = 20e6;
  double crystalMaxHz = 20e6;
  Pll pll = Pll::None;
  double pllMaxInputHz = 0;
};

struct Device {
  std::string_view name;  // "PIC16F877A"
  Series series;
  Core core;
  std::string_view processor;  // gpasm's -p and gpsim's processor name: "p16f877a"
  std::span<const DeviceTimer> timers;
  std::uint32_t interruptVector;  // 0x0004; on PIC18 the high-priority vector 0x0008
  const DeviceRegisters* registers;
  // The pin a program toggles at every interrupt: RB0, or RC5 where the device has no RB0 or
  // RB0 is an analog input at reset.
  char togglePort = 'B';
  int toggleBit = 0;
  // The analog select bit of that pin where it is an analog input at reset (the PIC16F886's RB0
  // is AN12, ANSELH's ANS12); empty where the pin is digital.
  BitRef analogSelect;
  // Where a PIC16 program keeps its variables: RAM that every bank reaches (0x70..0x7F, the
  // PIC16F84's whole RAM is mirrored); on PIC18 the access bank at 0x00.
  std::uint32_t commonRam = 0x70;
  // The note of the program's `errorlevel -302` line, which quiets gpasm's reminder to select
  // banks; none where the program has no such line.
  std::string_view bankMessageNote;
  // Whether the program's configuration settings follow the order of the device's words (the
  // series' PIC18 program keeps the order it has always written).
  bool settingsByWord = true;
  ClockLimits clock;

  const DeviceTimer* timer(int number) const;
  bool hasTimer(int number) const { return timer(number) != nullptr; }
  // The address the include file gives a register, or nothing when the device has no such
  // register.
  std::optional<std::uint32_t> address(std::string_view reg) const;
  // Whether a PIC18 instruction reaches the register through the access bank (a = 0): the
  // special registers from F60h up. The K22 parts keep some below, from F38h (Timer4 to Timer6
  // among them), which only BSR = 15 reaches; the other PIC18 devices have none there.
  bool inAccessBank(std::string_view reg) const;
  // Whether the include file lists the bit under that register.
  bool hasBit(std::string_view reg, std::string_view bit) const;
  std::optional<int> bitPosition(std::string_view reg, std::string_view bit) const;
};

// The series' timer (0..3) whose rules a device timer follows: its own number for Timer0 to
// Timer3; for Timer4 to Timer6 Timer2 for the match timers and `counter16` (Timer1 or Timer3)
// for the 16-bit ones.
int SeriesTimerOf(const DeviceTimer& timer, int counter16);

// A configuration setting a program writes: the word and the include file's name for it.
struct ConfigSetting {
  std::string_view word;
  std::string_view option;
};

// How the program's configuration makes the entered clock: a crystal of that frequency, a
// crystal through the PLL, or nothing the part runs at.
struct ClockPlan {
  enum class Kind { Crystal, Pll, AboveMaximum, NotMade };
  Kind kind = Kind::Crystal;
  double crystalHz = 0;
  int cpuDivider = 0;  // Usb96: the 96 MHz PLL's divider (CPUDIV)
};

ClockPlan PlanClock(const Device& device, double oscillatorHz);

// The oscillator mode for the frequency (LP, XT, HS, or the device's own HS names; through the
// PLL where the clock needs it, and with the PLL off otherwise, since the erased configuration
// of the F1823/F1825 and the K22 parts multiplies by 4) with the watchdog, the low-voltage
// programming and (PIC18) the analog PORTB off, as the device's include file names them, in
// the order of its words. Settings a device lacks are left out.
std::vector<ConfigSetting> ProgramConfiguration(const Device& device, double oscillatorHz);

// Every supported device, PIC16 first, in the order of the device choice.
std::span<const Device> AllDevices();

// The device of that name, compared without regard to case; nullptr when there is none.
const Device* FindDevice(std::string_view name);

// The supported name nearest to a mistyped one (fewest single-character edits, ties to the
// first in list order), for "did you mean" messages.
std::string_view ClosestDevice(std::string_view name);

// What "Any PIC16" and "Any PIC18" run on: the series' reference device (PIC16F877A,
// PIC18F4520) under the names the series' listings and programs write, which its include file
// knows beside the newer ones (T0IF for TMR0IF, T1SYNC for NOT_T1SYNC, TOUTPS3 for T2OUTPS3).
const Device& AnyDevice(Series series);

// The chosen device, or without one (nullptr) the series' AnyDevice.
const Device& ChosenOrAny(const Device* chosen, Series series);

// The names that stand for "any device of the series" in the device choice and the driver.
inline constexpr std::string_view kAnyPic16 = "Any PIC16";
inline constexpr std::string_view kAnyPic18 = "Any PIC18";

}  // namespace tw::devices
