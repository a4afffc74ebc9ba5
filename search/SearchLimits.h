#pragma once

namespace tw::search {

// The search tells the timers apart by the size of their prescaler list alone.
inline constexpr int kTimer2PrescalerEntries = 3;   // 1:1, 1:4, 1:16, with a postscaler
inline constexpr int kTimer13PrescalerEntries = 4;  // 1:1 ... 1:8, always 16 bits
inline constexpr int kTimer0PrescalerEntries = 9;   // 1:1 ... 1:256, 8 or 16 bits

// Periods in ns, frequencies in Hz.
struct SearchLimits {
  double minPeriodNs = 0;
  double fullRangePeriodNs = 0;
  double maxPeriodNs = 0;
  double minFrequencyHz = 0;
  double maxFrequencyHz = 0;
};

struct LimitInputs {
  double oscillatorHz;    // OscillatorHz
  bool foscDiv4;          // chkFosc ticked
  int prescalerListSize;  // 3 (Timer2), 4 (Timer1/3), 9 (Timer0)
  double registerRange;   // RegisterRange: 256 or 65536
  int sliderMax;          // current maximum of sl1
  double timerClockHz;    // TimerClockHz of the last recalculation
  // The timer counts to its period register (Timer2, a device's Timer4 and Timer6), whatever
  // the size of its list: the enhanced mid-range match timers have four prescalers, 1:1 to 1:64.
  bool matchTimer = false;
};

// Timer2's list is known by its size; a device's Timer2 with 1:64 by the flag.
inline bool IsMatchTimer(int prescalerListSize, bool matchTimer) {
  return matchTimer || prescalerListSize == kTimer2PrescalerEntries;
}

// Sets minPeriodNs and minFrequencyHz.
void ComputeLowerLimits(const LimitInputs& in, SearchLimits& limits);
// Sets fullRangePeriodNs, maxPeriodNs and maxFrequencyHz; needs minPeriodNs, so it always runs
// right after ComputeLowerLimits.
void ComputeUpperLimits(const LimitInputs& in, SearchLimits& limits);

}  // namespace tw::search
