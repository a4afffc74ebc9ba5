#pragma once

// The arithmetic of one recalculation, as functions of values. The window reads its controls
// into these records, calls the functions and shows the results.

#include <string>

namespace tw::devices {
struct Device;
}

namespace tw::core {

enum class Series { None, Pic16, Pic18 };

struct CalculatorInputs {
  Series series = Series::None;
  int CurrentTimer = 0;
  int CounterMode = 0;  // 0: 8-bit, 1: 16-bit register
  double OscillatorHz = 0;
  bool FoscDiv4 = false;
  double PrescalerRatio = 1;
  double PostscalerRatio = 1;
  long Preload = 0;
  bool Tmr0Adjust = false;
  bool Pr2Adjust = false;
  double IsrTimeout = 0;
  double IsrOverhead = 0;
  // The chosen device, or none for any device of the series. No formula of the window reads it;
  // the chip model and the programs follow it.
  const devices::Device* device = nullptr;

  friend bool operator==(const CalculatorInputs&, const CalculatorInputs&) = default;
};

struct CalculationResult {
  double TimerClockHz = 0;
  double TickPeriodUs = 0;
  double ScaledClockHz = 0;
  double CountBase = 0;
  double TotalCount = 0;
  double InterruptPeriod = 0;     // in the current time unit
  double InterruptFrequency = 0;  // in the current frequency unit
  long CountsToInterrupt = 0;
};

// 256 for an 8-bit register, 65536 for a 16-bit one.
inline double RegisterRange(int counterMode) {
  return counterMode == 0 ? 256.0 : 65536.0;
}

// The clock that reaches the timer, the duration of one count and the scaled oscillator clock.
void ComputeClocks(const CalculatorInputs& in, CalculationResult& result);

// Timer2 counts up to its match value: the count base is the match value (never 0), plus one
// with the PR2 adjustment.
void ComputeMatchCounts(const CalculatorInputs& in, double timeDivisor, double frequencyDivisor,
                        CalculationResult& result);

// The other timers count from the preload up to the overflow at the register range. With the
// TMR0 adjustment the two cycles lost on writing the register are taken off the preload.
void ComputeOverflowCounts(const CalculatorInputs& in, double timeDivisor, double frequencyDivisor,
                           CalculationResult& result);

// The preload in binary as the value box shows it: "%", the digits above the lowest eight, a
// blank, then the lowest eight digits zero-padded ("% 00000101", "%10010 00110100").
std::string PreloadBinaryText(long preload);

// The preload split into its register bytes, as the HEX and DEC boxes show them.
struct RegisterBytes {
  std::string hexHigh, hexLow, decHigh, decLow;
};
RegisterBytes SplitRegisterBytes(long preload);

}  // namespace tw::core
