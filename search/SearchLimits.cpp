#include "search/SearchLimits.h"

#include <cmath>

namespace tw::search {

namespace {

double ClockDivider(bool foscDiv4) {
  return foscDiv4 ? 4.0 : 1.0;
}

// Register states counted at 1:1. Timer2's PR2 and Timer1/3 have a fixed width; Timer0
// follows its mode, and so does any list size that is not one of the two fixed ones.
double RegisterStates(const LimitInputs& in) {
  if (in.matchTimer) {
    return 256.0;
  }
  switch (in.prescalerListSize) {
    case kTimer2PrescalerEntries:
      return 256.0;
    case kTimer13PrescalerEntries:
      return 65536.0;
    default:
      return in.registerRange;
  }
}

// Largest scaling beyond the full range at 1:1: Timer2 the largest prescaler (16) times the
// largest postscaler (16), Timer1/3 the prescaler 1:8, Timer0 the prescaler 1:256.
double LargestScaling(const LimitInputs& in) {
  if (in.matchTimer) {
    // The largest prescaler of the list (1:16 or 1:64) times the largest postscaler.
    return std::ldexp(1.0, 2 * (in.prescalerListSize - 1)) * 16.0;
  }
  return in.prescalerListSize == kTimer13PrescalerEntries ? 8.0 : 256.0;
}

// The divisor of the lowest frequency: Timer1/3 count it at 1:1, Timer2 takes 1:8 and Timer0
// its largest prescaler.
double LowestFrequencyScaling(const LimitInputs& in) {
  if (in.matchTimer) {
    return 8.0;
  }
  switch (in.prescalerListSize) {
    case kTimer2PrescalerEntries:
      return 8.0;
    case kTimer13PrescalerEntries:
      return 1.0;
    default:
      return 256.0;
  }
}

}  // namespace

void ComputeLowerLimits(const LimitInputs& in, SearchLimits& limits) {
  const double d = ClockDivider(in.foscDiv4);
  limits.minPeriodNs = 1000000000.0 * d / in.oscillatorHz;
  limits.minFrequencyHz = (in.oscillatorHz / d) / (static_cast<double>(in.sliderMax) + 1.0) /
                          LowestFrequencyScaling(in);
}

void ComputeUpperLimits(const LimitInputs& in, SearchLimits& limits) {
  limits.fullRangePeriodNs = limits.minPeriodNs * RegisterStates(in);
  limits.maxPeriodNs = limits.fullRangePeriodNs * LargestScaling(in);
  // One count per interrupt at the scalers in force is as fast as the timer can go.
  limits.maxFrequencyHz = in.timerClockHz;
}

}  // namespace tw::search
