#include "devices/Devices.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tw::devices {

namespace {

// The ratios of each kind of prescaler. Timer0's first entry "1:1" bypasses its prescaler (PSA).
constexpr std::array<std::string_view, 9> kTimer0Prescalers = {
    "1:1", "1:2", "1:4", "1:8", "1:16", "1:32", "1:64", "1:128", "1:256"};
constexpr std::array<std::string_view, 4> kCounter16Prescalers = {"1:1", "1:2", "1:4", "1:8"};
constexpr std::array<std::string_view, 3> kMatch8Prescalers = {"1:1", "1:4", "1:16"};
// The enhanced mid-range Timer2/4/6 add 1:64 (T2CKPS = 11); DS41413C 22.0, DS41440C 22.0.
constexpr std::array<std::string_view, 4> kMatch8Prescalers64 = {"1:1", "1:4", "1:16", "1:64"};

// clang-format off

// Mid-range PIC16 (PIC16F84, F628A, F648A, F88, F690, F87xA, F88x): Timer0 in OPTION_REG, Timer1
// with a one-bit clock select and its own oscillator, Timer2 with 1:1/1:4/1:16 and TOUTPS.
constexpr DeviceTimer kMidT0 = {
    .number = 0, .kind = TimerKind::Timer0, .prescalers = kTimer0Prescalers,
    .control = "OPTION_REG", .counterLow = "TMR0", .counterHigh = {}, .period = {},
    .clockSelect = {"T0CS", {}}, .edgeSelect = "T0SE", .prescalerAssign = "PSA", .width8 = {},
    .oscillatorEnable = {}, .sync = {}, .prescalerBits = {"PS2", "PS1", "PS0"},
    .postscalerBits = {}, .on = {},
    .flag = {"INTCON", "TMR0IF"}, .enable = {"INTCON", "TMR0IE"}, .peripheral = false};
// The PIC16F690's include file knows the Timer0 flag only by its older name T0IF (and the
// PIC16F88's only as TMR0IF).
constexpr DeviceTimer kMidT0OldNames = [] {
  DeviceTimer t = kMidT0;
  t.flag = {"INTCON", "T0IF"};
  t.enable = {"INTCON", "T0IE"};
  return t;
}();
constexpr DeviceTimer kMidT1 = {
    .number = 1, .kind = TimerKind::Counter16, .prescalers = kCounter16Prescalers,
    .control = "T1CON", .counterLow = "TMR1L", .counterHigh = "TMR1H", .period = {},
    .clockSelect = {"TMR1CS", {}}, .edgeSelect = {}, .prescalerAssign = {}, .width8 = {},
    .oscillatorEnable = "T1OSCEN", .sync = "NOT_T1SYNC", .prescalerBits = {"T1CKPS1", "T1CKPS0", {}},
    .postscalerBits = {}, .on = "TMR1ON",
    .flag = {"PIR1", "TMR1IF"}, .enable = {"PIE1", "TMR1IE"}, .peripheral = true};
constexpr DeviceTimer kMidT2 = {
    .number = 2, .kind = TimerKind::Match8, .prescalers = kMatch8Prescalers,
    .control = "T2CON", .counterLow = "TMR2", .counterHigh = {}, .period = "PR2",
    .clockSelect = {}, .edgeSelect = {}, .prescalerAssign = {}, .width8 = {},
    .oscillatorEnable = {}, .sync = {}, .prescalerBits = {"T2CKPS1", "T2CKPS0", {}},
    .postscalerBits = {"TOUTPS3", "TOUTPS2", "TOUTPS1", "TOUTPS0"}, .on = "TMR2ON",
    .flag = {"PIR1", "TMR2IF"}, .enable = {"PIE1", "TMR2IE"}, .peripheral = true};

// Enhanced mid-range (PIC16F1823, F1825): TMR0CS/TMR0SE, Timer1's two-bit TMR1CS (DS41413C 21.2,
// DS41440C 21.2), Timer2/4/6 with 1:64 and TxOUTPS.
constexpr DeviceTimer kEnhT0 = {
    .number = 0, .kind = TimerKind::Timer0, .prescalers = kTimer0Prescalers,
    .control = "OPTION_REG", .counterLow = "TMR0", .counterHigh = {}, .period = {},
    .clockSelect = {"TMR0CS", {}}, .edgeSelect = "TMR0SE", .prescalerAssign = "PSA", .width8 = {},
    .oscillatorEnable = {}, .sync = {}, .prescalerBits = {"PS2", "PS1", "PS0"},
    .postscalerBits = {}, .on = {},
    .flag = {"INTCON", "TMR0IF"}, .enable = {"INTCON", "TMR0IE"}, .peripheral = false};
constexpr DeviceTimer kEnhT1 = {
    .number = 1, .kind = TimerKind::Counter16, .prescalers = kCounter16Prescalers,
    .control = "T1CON", .counterLow = "TMR1L", .counterHigh = "TMR1H", .period = {},
    .clockSelect = {"TMR1CS1", "TMR1CS0"}, .edgeSelect = {}, .prescalerAssign = {}, .width8 = {},
    .oscillatorEnable = "T1OSCEN", .sync = "NOT_T1SYNC", .prescalerBits = {"T1CKPS1", "T1CKPS0", {}},
    .postscalerBits = {}, .on = "TMR1ON",
    .flag = {"PIR1", "TMR1IF"}, .enable = {"PIE1", "TMR1IE"}, .peripheral = true};
constexpr DeviceTimer kEnhT2 = {
    .number = 2, .kind = TimerKind::Match8, .prescalers = kMatch8Prescalers64,
    .control = "T2CON", .counterLow = "TMR2", .counterHigh = {}, .period = "PR2",
    .clockSelect = {}, .edgeSelect = {}, .prescalerAssign = {}, .width8 = {},
    .oscillatorEnable = {}, .sync = {}, .prescalerBits = {"T2CKPS1", "T2CKPS0", {}},
    .postscalerBits = {"T2OUTPS3", "T2OUTPS2", "T2OUTPS1", "T2OUTPS0"}, .on = "TMR2ON",
    .flag = {"PIR1", "TMR2IF"}, .enable = {"PIE1", "TMR2IE"}, .peripheral = true};
constexpr DeviceTimer kEnhT4 = {
    .number = 4, .kind = TimerKind::Match8, .prescalers = kMatch8Prescalers64,
    .control = "T4CON", .counterLow = "TMR4", .counterHigh = {}, .period = "PR4",
    .clockSelect = {}, .edgeSelect = {}, .prescalerAssign = {}, .width8 = {},
    .oscillatorEnable = {}, .sync = {}, .prescalerBits = {"T4CKPS1", "T4CKPS0", {}},
    .postscalerBits = {"T4OUTPS3", "T4OUTPS2", "T4OUTPS1", "T4OUTPS0"}, .on = "TMR4ON",
    .flag = {"PIR3", "TMR4IF"}, .enable = {"PIE3", "TMR4IE"}, .peripheral = true};
constexpr DeviceTimer kEnhT6 = {
    .number = 6, .kind = TimerKind::Match8, .prescalers = kMatch8Prescalers64,
    .control = "T6CON", .counterLow = "TMR6", .counterHigh = {}, .period = "PR6",
    .clockSelect = {}, .edgeSelect = {}, .prescalerAssign = {}, .width8 = {},
    .oscillatorEnable = {}, .sync = {}, .prescalerBits = {"T6CKPS1", "T6CKPS0", {}},
    .postscalerBits = {"T6OUTPS3", "T6OUTPS2", "T6OUTPS1", "T6OUTPS0"}, .on = "TMR6ON",
    .flag = {"PIR3", "TMR6IF"}, .enable = {"PIE3", "TMR6IE"}, .peripheral = true};

// PIC18 (F2520, F4520, F2550, F4550, F2620, F4620, F14K22): Timer0 in T0CON with T08BIT, Timer1
// and Timer3 with one-bit clock selects (Timer3 has no oscillator of its own), Timer2 as on PIC16.
constexpr DeviceTimer k18T0 = {
    .number = 0, .kind = TimerKind::Timer0, .prescalers = kTimer0Prescalers,
    .control = "T0CON", .counterLow = "TMR0L", .counterHigh = "TMR0H", .period = {},
    .clockSelect = {"T0CS", {}}, .edgeSelect = "T0SE", .prescalerAssign = "PSA", .width8 = "T08BIT",
    .oscillatorEnable = {}, .sync = {}, .prescalerBits = {"T0PS2", "T0PS1", "T0PS0"},
    .postscalerBits = {}, .on = "TMR0ON",
    .flag = {"INTCON", "TMR0IF"}, .enable = {"INTCON", "TMR0IE"}, .peripheral = false};
constexpr DeviceTimer k18T1 = {
    .number = 1, .kind = TimerKind::Counter16, .prescalers = kCounter16Prescalers,
    .control = "T1CON", .counterLow = "TMR1L", .counterHigh = "TMR1H", .period = {},
    .clockSelect = {"TMR1CS", {}}, .edgeSelect = {}, .prescalerAssign = {}, .width8 = {},
    .oscillatorEnable = "T1OSCEN", .sync = "NOT_T1SYNC", .prescalerBits = {"T1CKPS1", "T1CKPS0", {}},
    .postscalerBits = {}, .on = "TMR1ON",
    .flag = {"PIR1", "TMR1IF"}, .enable = {"PIE1", "TMR1IE"}, .peripheral = true};
constexpr DeviceTimer k18T2 = {
    .number = 2, .kind = TimerKind::Match8, .prescalers = kMatch8Prescalers,
    .control = "T2CON", .counterLow = "TMR2", .counterHigh = {}, .period = "PR2",
    .clockSelect = {}, .edgeSelect = {}, .prescalerAssign = {}, .width8 = {},
    .oscillatorEnable = {}, .sync = {}, .prescalerBits = {"T2CKPS1", "T2CKPS0", {}},
    .postscalerBits = {"T2OUTPS3", "T2OUTPS2", "T2OUTPS1", "T2OUTPS0"}, .on = "TMR2ON",
    .flag = {"PIR1", "TMR2IF"}, .enable = {"PIE1", "TMR2IE"}, .peripheral = true};
constexpr DeviceTimer k18T3 = {
    .number = 3, .kind = TimerKind::Counter16, .prescalers = kCounter16Prescalers,
    .control = "T3CON", .counterLow = "TMR3L", .counterHigh = "TMR3H", .period = {},
    .clockSelect = {"TMR3CS", {}}, .edgeSelect = {}, .prescalerAssign = {}, .width8 = {},
    .oscillatorEnable = {}, .sync = "NOT_T3SYNC", .prescalerBits = {"T3CKPS1", "T3CKPS0", {}},
    .postscalerBits = {}, .on = "TMR3ON",
    .flag = {"PIR2", "TMR3IF"}, .enable = {"PIE2", "TMR3IE"}, .peripheral = true};

// PIC18 K22 (F26K22): Timer1/3/5 with two-bit TMRxCS and their own TxSOSCEN (DS40001412G 12.2),
// Timer2/4/6 with 1:1/1:4/1:16 (DS40001412G 13.0), Timer4..6 flags in PIR5.
constexpr DeviceTimer kK22T1 = {
    .number = 1, .kind = TimerKind::Counter16, .prescalers = kCounter16Prescalers,
    .control = "T1CON", .counterLow = "TMR1L", .counterHigh = "TMR1H", .period = {},
    .clockSelect = {"TMR1CS1", "TMR1CS0"}, .edgeSelect = {}, .prescalerAssign = {}, .width8 = {},
    .oscillatorEnable = "T1SOSCEN", .sync = "NOT_T1SYNC", .prescalerBits = {"T1CKPS1", "T1CKPS0", {}},
    .postscalerBits = {}, .on = "TMR1ON",
    .flag = {"PIR1", "TMR1IF"}, .enable = {"PIE1", "TMR1IE"}, .peripheral = true};
constexpr DeviceTimer kK22T3 = {
    .number = 3, .kind = TimerKind::Counter16, .prescalers = kCounter16Prescalers,
    .control = "T3CON", .counterLow = "TMR3L", .counterHigh = "TMR3H", .period = {},
    .clockSelect = {"TMR3CS1", "TMR3CS0"}, .edgeSelect = {}, .prescalerAssign = {}, .width8 = {},
    .oscillatorEnable = "T3SOSCEN", .sync = "NOT_T3SYNC", .prescalerBits = {"T3CKPS1", "T3CKPS0", {}},
    .postscalerBits = {}, .on = "TMR3ON",
    .flag = {"PIR2", "TMR3IF"}, .enable = {"PIE2", "TMR3IE"}, .peripheral = true};
constexpr DeviceTimer kK22T4 = {
    .number = 4, .kind = TimerKind::Match8, .prescalers = kMatch8Prescalers,
    .control = "T4CON", .counterLow = "TMR4", .counterHigh = {}, .period = "PR4",
    .clockSelect = {}, .edgeSelect = {}, .prescalerAssign = {}, .width8 = {},
    .oscillatorEnable = {}, .sync = {}, .prescalerBits = {"T4CKPS1", "T4CKPS0", {}},
    .postscalerBits = {"T4OUTPS3", "T4OUTPS2", "T4OUTPS1", "T4OUTPS0"}, .on = "TMR4ON",
    .flag = {"PIR5", "TMR4IF"}, .enable = {"PIE5", "TMR4IE"}, .peripheral = true};
constexpr DeviceTimer kK22T5 = {
    .number = 5, .kind = TimerKind::Counter16, .prescalers = kCounter16Prescalers,
    .control = "T5CON", .counterLow = "TMR5L", .counterHigh = "TMR5H", .period = {},
    .clockSelect = {"TMR5CS1", "TMR5CS0"}, .edgeSelect = {}, .prescalerAssign = {}, .width8 = {},
    .oscillatorEnable = "T5SOSCEN", .sync = "NOT_T5SYNC", .prescalerBits = {"T5CKPS1", "T5CKPS0", {}},
    .postscalerBits = {}, .on = "TMR5ON",
    .flag = {"PIR5", "TMR5IF"}, .enable = {"PIE5", "TMR5IE"}, .peripheral = true};
constexpr DeviceTimer kK22T6 = {
    .number = 6, .kind = TimerKind::Match8, .prescalers = kMatch8Prescalers,
    .control = "T6CON", .counterLow = "TMR6", .counterHigh = {}, .period = "PR6",
    .clockSelect = {}, .edgeSelect = {}, .prescalerAssign = {}, .width8 = {},
    .oscillatorEnable = {}, .sync = {}, .prescalerBits = {"T6CKPS1", "T6CKPS0", {}},
    .postscalerBits = {"T6OUTPS3", "T6OUTPS2", "T6OUTPS1", "T6OUTPS0"}, .on = "TMR6ON",
    .flag = {"PIR5", "TMR6IF"}, .enable = {"PIE5", "TMR6IE"}, .peripheral = true};

// clang-format on

// The series' names of the sync bits and the PIC18 Timer2 postscaler bits.
constexpr DeviceTimer WithSeriesNames(DeviceTimer t) {
  if (!t.sync.empty()) {
    t.sync = t.number == 1 ? "T1SYNC" : "T3SYNC";
  }
  if (!t.postscalerBits[0].empty()) {
    t.postscalerBits = {"TOUTPS3", "TOUTPS2", "TOUTPS1", "TOUTPS0"};
  }
  return t;
}

constexpr std::array<DeviceTimer, 1> kTimer0Only = {kMidT0};
constexpr std::array<DeviceTimer, 3> kMidrange = {kMidT0, kMidT1, kMidT2};
constexpr std::array<DeviceTimer, 3> kMidrangeOldNames = {kMidT0OldNames, kMidT1, kMidT2};
constexpr std::array<DeviceTimer, 3> kEnhanced3 = {kEnhT0, kEnhT1, kEnhT2};
constexpr std::array<DeviceTimer, 5> kEnhanced5 = {kEnhT0, kEnhT1, kEnhT2, kEnhT4, kEnhT6};
constexpr std::array<DeviceTimer, 4> kPic18 = {k18T0, k18T1, k18T2, k18T3};
constexpr std::array<DeviceTimer, 7> kK22 = {k18T0, kK22T1, k18T2, kK22T3, kK22T4, kK22T5, kK22T6};
constexpr std::array<DeviceTimer, 3> kAnyPic16Timers = {kMidT0OldNames, WithSeriesNames(kMidT1),
                                                        kMidT2};
constexpr std::array<DeviceTimer, 4> kAnyPic18Timers = {
    k18T0, WithSeriesNames(k18T1), WithSeriesNames(k18T2), WithSeriesNames(k18T3)};

struct DeviceRow {
  std::string_view name;
  Series series;
  Core core;
  std::string_view processor;
  std::span<const DeviceTimer> timers;
  char togglePort = 'B';
  int toggleBit = 0;
  BitRef analogSelect = {};
};

constexpr std::array<DeviceRow, kDeviceCount> kRows = {{
    {"PIC16F84", Series::Pic16, Core::Midrange, "p16f84", kTimer0Only},
    {"PIC16F628A", Series::Pic16, Core::Midrange, "p16f628a", kMidrange},
    {"PIC16F648A", Series::Pic16, Core::Midrange, "p16f648a", kMidrange},
    {"PIC16F88", Series::Pic16, Core::Midrange, "p16f88", kMidrange},
    // The PIC16F690, F1823, F1825 and PIC18F14K22 have no RB0; RC5 is digital on all four.
    {"PIC16F690", Series::Pic16, Core::Midrange, "p16f690", kMidrangeOldNames, 'C', 5},
    {"PIC16F876A", Series::Pic16, Core::Midrange, "p16f876a", kMidrange},
    {"PIC16F877A", Series::Pic16, Core::Midrange, "p16f877a", kMidrange},
    // RB0/AN12/INT of the PIC16F886 and F887 is analog at reset (ANSELH resets to 1s); the
    // PIC18F26K22's RB0/AN12 too, unless PBADEN is off, which the programs' configuration sets.
    {"PIC16F886", Series::Pic16, Core::Midrange, "p16f886", kMidrange, 'B', 0, {"ANSELH", "ANS12"}},
    {"PIC16F887", Series::Pic16, Core::Midrange, "p16f887", kMidrange, 'B', 0, {"ANSELH", "ANS12"}},
    {"PIC16F1823", Series::Pic16, Core::EnhancedMidrange, "p16f1823", kEnhanced3, 'C', 5},
    {"PIC16F1825", Series::Pic16, Core::EnhancedMidrange, "p16f1825", kEnhanced5, 'C', 5},
    {"PIC18F2520", Series::Pic18, Core::Pic18, "p18f2520", kPic18},
    {"PIC18F4520", Series::Pic18, Core::Pic18, "p18f4520", kPic18},
    {"PIC18F2550", Series::Pic18, Core::Pic18, "p18f2550", kPic18},
    {"PIC18F4550", Series::Pic18, Core::Pic18, "p18f4550", kPic18},
    {"PIC18F2620", Series::Pic18, Core::Pic18, "p18f2620", kPic18},
    {"PIC18F4620", Series::Pic18, Core::Pic18, "p18f4620", kPic18},
    {"PIC18F14K22", Series::Pic18, Core::Pic18, "p18f14k22", kPic18, 'C', 5},
    {"PIC18F26K22", Series::Pic18, Core::Pic18, "p18f26k22", kK22, 'B', 0, {"ANSELB", "ANSB0"}},
}};

// The clocks, in the order of kRows: the highest clock of the part's fastest grade, the
// crystal HS runs, and the PLL. Where each figure is stated in the data sheets:
struct ClockRow {
  std::string_view name;
  ClockLimits clock;
};

// PIC16F627A/628A/648A: DS40044G, Table 17-4 External Clock Timing Requirements (CLKIN DC-20 MHz
// in HS and EC, HS oscillator 1-20 MHz). PIC16F876A/877A: DS39582C, front page ("Operating
// speed: DC - 20 MHz clock input") and Table 17-3 External Clock Timing Requirements (HS
// oscillator 4-20 MHz). PIC16F88: the PIC16F87/88 data sheet's front page, Oscillators ("LP, XT,
// HS: up to 20 MHz", "ECIO: up to 20 MHz"). PIC16F690 and PIC16F886/887: the front pages of the
// PIC16F631/677/685/687/689/690 and PIC16F882/883/884/886/887 data sheets, High-Performance RISC
// CPU ("DC - 20 MHz oscillator/clock input"), which bounds the HS crystal as well.
constexpr ClockLimits kMidrangeClock = {20e6, 20e6, Pll::None, 0};
// PIC16F1823/1825: 32 MHz, HS up to 20 MHz and the 4xPLL's 4-8 MHz input were not found in the
// stored data sheets.
constexpr ClockLimits kEnhancedClock = {32e6, 20e6, Pll::Times4, 8e6};
// PIC18F2520/4520/2620/4620: 40 MHz, HS up to 25 MHz and HSPLL's 4-10 MHz input were not found in
// the stored data sheets.
constexpr ClockLimits kPic18Clock = {40e6, 25e6, Pll::Times4, 10e6};
// PIC18F2550/4550: DS39632E, Table 28-8 External Clock Timing Requirements: EC up to 48 MHz
// (TCY 83.3 ns at least), HS oscillator 4-25 MHz (note 2: at VDD >= 3.3 V), HSPLL 4-24 MHz;
// section 2.2.2 (page 26) for the CPUDIV postscaler (the clock, or 1/2, 1/3 or 1/4 of it). The 96
// MHz PLL fed with 4 MHz (PLLDIV) is the include file's (PLLDIV, CPUDIV "96 MHz PLL Src"); its
// chapter was not found in the stored data sheets.
constexpr ClockLimits kUsbClock = {48e6, 25e6, Pll::Usb96, 0};
// PIC18F14K22: DS40001365F, page 1, Flexible Oscillator Structure ("Four Crystal modes up to
// 64 MHz", "4X Phase Lock Loop", up to 16 MIPS); PIC18F26K22: the same lines on the front page of
// the PIC18(L)F2X/4XK22 data sheet (DS41412). HS up to 20 MHz and the PLL's 4-16 MHz input were
// not found in the stored data sheets.
constexpr ClockLimits kK22Clock = {64e6, 20e6, Pll::Times4, 16e6};

constexpr std::array<ClockRow, kDeviceCount> kClocks = {{
    // The PIC16F8X data sheet (PIC16F83/84), front page: "Operating speed: DC - 10 MHz clock
    // input"; a separate HS crystal limit was not found in the stored data sheets.
    {"PIC16F84", {10e6, 10e6, Pll::None, 0}},
    {"PIC16F628A", kMidrangeClock},
    {"PIC16F648A", kMidrangeClock},
    {"PIC16F88", kMidrangeClock},
    {"PIC16F690", kMidrangeClock},
    {"PIC16F876A", kMidrangeClock},
    {"PIC16F877A", kMidrangeClock},
    {"PIC16F886", kMidrangeClock},
    {"PIC16F887", kMidrangeClock},
    {"PIC16F1823", kEnhancedClock},
    {"PIC16F1825", kEnhancedClock},
    {"PIC18F2520", kPic18Clock},
    {"PIC18F4520", kPic18Clock},
    {"PIC18F2550", kUsbClock},
    {"PIC18F4550", kUsbClock},
    {"PIC18F2620", kPic18Clock},
    {"PIC18F4620", kPic18Clock},
    {"PIC18F14K22", kK22Clock},
    {"PIC18F26K22", kK22Clock},
}};

std::array<Device, kDeviceCount> MakeDevices() {
  std::array<Device, kDeviceCount> devices{};
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const DeviceRow& row = kRows[i];
    // The generated table lists the devices in the same order; a device without its own
    // register table would be a build mistake, so the name must match.
    const DeviceRegisters* registers = &kDeviceRegisters[i];
    devices[i] = {row.name,
                  row.series,
                  row.core,
                  row.processor,
                  row.timers,
                  row.series == Series::Pic18 ? 0x0008u : 0x0004u,
                  registers->device == row.name ? registers : nullptr,
                  row.togglePort,
                  row.toggleBit,
                  row.analogSelect,
                  row.series == Series::Pic18 ? 0x00u
                  : row.name == "PIC16F84"    ? 0x20u
                                              : 0x70u,
                  row.series == Series::Pic16
                      ? "banks are selected before every access"
                      : "the special registers are reached through the access bank or BSR",
                  true,
                  kClocks[i].name == row.name ? kClocks[i].clock : ClockLimits{}};
  }
  return devices;
}

const std::array<Device, kDeviceCount>& Devices() {
  static const std::array<Device, kDeviceCount> devices = MakeDevices();
  return devices;
}

char Upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Upper(x) == Upper(y); });
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j)
    row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t cost = Upper(a[i - 1]) == Upper(b[j - 1]) ? 0 : 1;
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + cost});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

int SeriesTimerOf(const DeviceTimer& timer, int counter16) {
  if (timer.number <= 3) {
    return timer.number;
  }
  switch (timer.kind) {
    case TimerKind::Match8:
      return 2;
    case TimerKind::Counter16:
      return counter16;
    case TimerKind::Timer0:
      break;
  }
  return 0;
}

const DeviceTimer* Device::timer(int number) const {
  for (const DeviceTimer& t : timers) {
    if (t.number == number)
      return &t;
  }
  return nullptr;
}

std::optional<std::uint32_t> Device::address(std::string_view reg) const {
  for (const RegisterName& r : registers->registers) {
    if (r.name == reg)
      return r.address;
  }
  return std::nullopt;
}

std::optional<int> Device::bitPosition(std::string_view reg, std::string_view bit) const {
  for (const BitName& b : registers->bits) {
    if (b.reg == reg && b.name == bit)
      return b.position;
  }
  return std::nullopt;
}

bool Device::inAccessBank(std::string_view reg) const {
  const std::optional<std::uint32_t> at = address(reg);
  return !at || *at >= 0xF60 || *at < 0x60;
}

bool Device::hasBit(std::string_view reg, std::string_view bit) const {
  return bitPosition(reg, bit).has_value();
}

ClockPlan PlanClock(const Device& device, double hz) {
  const ClockLimits& c = device.clock;
  if (!(hz <= c.maxHz)) {
    return {ClockPlan::Kind::AboveMaximum, hz, 0};
  }
  if (hz <= c.crystalMaxHz) {
    return {ClockPlan::Kind::Crystal, hz, 0};
  }
  if (c.pll == Pll::Times4 && hz / 4 >= 4e6 && hz / 4 <= c.pllMaxInputHz) {
    return {ClockPlan::Kind::Pll, hz / 4, 0};
  }
  if (c.pll == Pll::Usb96) {
    for (const int divider : {2, 3, 4, 6}) {
      if (std::abs(96e6 / divider - hz) < 0.5) {
        return {ClockPlan::Kind::Pll, 20e6, divider};
      }
    }
  }
  return {ClockPlan::Kind::NotMade, hz, 0};
}

std::vector<ConfigSetting> ProgramConfiguration(const Device& device, double oscillatorHz) {
  const ClockPlan clock = PlanClock(device, oscillatorHz);
  const bool pll = clock.kind == ClockPlan::Kind::Pll;
  const double crystal = clock.crystalHz;
  const std::string mode = crystal <= 200000 ? "LP" : crystal <= 4000000 ? "XT" : "HS";
  const bool pic18 = device.series == Series::Pic18;
  // Candidate names of each setting, the first the include file defines is taken. The K22's HS
  // is HSHP above 16 MHz and HSMP below; the PIC18F4550's XT is XT_XT (no USB clock from it).
  std::vector<std::vector<std::string>> wanted;
  if (pic18) {
    std::vector<std::string> oscillator = {
        "_OSC_" + mode + "_1H", "_FOSC_" + mode + "_1H",
        "_FOSC_" + mode + (crystal > 16000000 ? "HP" : "MP") + "_1H",
        "_FOSC_" + mode + "_" + mode + "_1H", "_FOSC_XT_XT_1H"};
    if (pll) {
      // HSPLL where the PLL is an oscillator mode of its own; HS and PLLEN/PLLCFG on the K22.
      oscillator.insert(oscillator.begin(), {"_OSC_HSPLL_1H", "_FOSC_HSPLL_HS_1H"});
    }
    wanted.push_back(oscillator);
    wanted.push_back(
        {pll ? "_PLLEN_ON_1H" : "_PLLEN_OFF_1H", pll ? "_PLLCFG_ON_1H" : "_PLLCFG_OFF_1H"});
    if (pll && clock.cpuDivider != 0) {
      // The 96 MHz PLL takes 4 MHz: a 20 MHz crystal divided by 5; the CPU runs at 96 MHz / N.
      static constexpr std::array<std::string_view, 7> kCpuDividers = {"",
                                                                       "",
                                                                       "_CPUDIV_OSC1_PLL2_1L",
                                                                       "_CPUDIV_OSC2_PLL3_1L",
                                                                       "_CPUDIV_OSC3_PLL4_1L",
                                                                       "",
                                                                       "_CPUDIV_OSC4_PLL6_1L"};
      wanted.push_back({"_PLLDIV_5_1L"});
      wanted.push_back({std::string(kCpuDividers[static_cast<std::size_t>(clock.cpuDivider)])});
    } else if (!pll) {
      // The erased CPUDIV of the PIC18F2550/4550 divides the crystal by 4 (OSC4_PLL6): the CPU
      // runs at the crystal only with OSC1.
      wanted.push_back({"_CPUDIV_OSC1_PLL2_1L"});
    }
    wanted.push_back({"_WDT_OFF_2H", "_WDTEN_OFF_2H"});
    wanted.push_back({"_LVP_OFF_4L"});
    wanted.push_back({"_PBADEN_OFF_3H"});
  } else {
    wanted.push_back({"_" + mode + "_OSC", "_FOSC_" + mode});
    wanted.push_back({pll ? "_PLLEN_ON" : "_PLLEN_OFF"});
    wanted.push_back({"_WDT_OFF", "_WDTE_OFF"});
    wanted.push_back({"_PWRTE_OFF"});
    wanted.push_back({"_LVP_OFF"});
  }
  std::vector<ConfigSetting> settings;
  for (const std::vector<std::string>& names : wanted) {
    for (const std::string& name : names) {
      const auto& options = device.registers->configOptions;
      const auto it = std::find_if(options.begin(), options.end(),
                                   [&](const ConfigOption& o) { return o.name == name; });
      if (it != options.end()) {
        settings.push_back({it->word, it->name});
        break;
      }
    }
  }
  if (!device.settingsByWord) {
    return settings;
  }
  // In the order of the words, so that each word's settings stand together.
  std::stable_sort(settings.begin(), settings.end(),
                   [&](const ConfigSetting& a, const ConfigSetting& b) {
                     const auto& words = device.registers->configWords;
                     const auto at = [&](std::string_view w) {
                       return std::find_if(words.begin(), words.end(),
                                           [&](const ConfigWord& c) { return c.name == w; }) -
                              words.begin();
                     };
                     return at(a.word) < at(b.word);
                   });
  return settings;
}

std::span<const Device> AllDevices() {
  return Devices();
}

const Device& AnyDevice(Series series) {
  static const Device pic16 = [] {
    Device d = *FindDevice("PIC16F877A");
    d.timers = kAnyPic16Timers;
    return d;
  }();
  static const Device pic18 = [] {
    Device d = *FindDevice("PIC18F4520");
    d.timers = kAnyPic18Timers;
    d.bankMessageNote = "the special registers are reached through the access bank";
    d.settingsByWord = false;
    return d;
  }();
  return series == Series::Pic18 ? pic18 : pic16;
}

const Device& ChosenOrAny(const Device* chosen, Series series) {
  return chosen != nullptr ? *chosen : AnyDevice(series);
}

const Device* FindDevice(std::string_view name) {
  // "16F877A" names the same device as "PIC16F877A".
  const std::string prefixed = "PIC" + std::string(name);
  for (const Device& d : Devices()) {
    if (SameName(d.name, name) || SameName(d.name, prefixed))
      return &d;
  }
  return nullptr;
}

std::string_view ClosestDevice(std::string_view name) {
  std::string_view best;
  std::size_t bestDistance = 0;
  for (const Device& d : Devices()) {
    const std::size_t distance = EditDistance(name, d.name);
    if (best.empty() || distance < bestDistance) {
      best = d.name;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace tw::devices
