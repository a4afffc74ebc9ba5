#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "search/Search.h"
#include "search/SearchLimits.h"

namespace tw::search::testing_support {

// What the search can see of a timer: its prescaler list, register range and slider maximum.
struct TimerShape {
  int prescalerListSize;
  double registerRange;
  int sliderMax;
};

inline constexpr TimerShape kTimer0x8{kTimer0PrescalerEntries, 256.0, 255};
inline constexpr TimerShape kTimer0x16{kTimer0PrescalerEntries, 65536.0, 65535};
inline constexpr TimerShape kTimer1{kTimer13PrescalerEntries, 65536.0, 65535};
inline constexpr TimerShape kTimer2{kTimer2PrescalerEntries, 256.0, 255};

// The window state a search starts from: oscillator, Fosc/4, timer and the selected scaler
// entries (list indices).
struct Machine {
  double oscillatorHz;
  bool foscDiv4;
  TimerShape timer;
  int prescaler = 0;
  int postscaler = 0;
};

inline double PrescalerRatioAt(const Machine& m) {
  const double base = m.timer.prescalerListSize == kTimer2PrescalerEntries ? 4.0 : 2.0;
  return std::pow(base, m.prescaler);
}

// Timer2 is the only timer with a postscaler; the others read 1 from the disabled box.
inline double PostscalerRatioAt(const Machine& m) {
  return m.timer.prescalerListSize == kTimer2PrescalerEntries ? m.postscaler + 1.0 : 1.0;
}

inline LimitInputs LimitInputsFor(const Machine& m) {
  const double timerClockHz =
      m.oscillatorHz / (m.foscDiv4 ? 4.0 : 1.0) / PrescalerRatioAt(m) / PostscalerRatioAt(m);
  return {m.oscillatorHz,        m.foscDiv4,        m.timer.prescalerListSize,
          m.timer.registerRange, m.timer.sliderMax, timerClockHz};
}

// The limits as the recalculation leaves them for this state.
inline SearchLimits LimitsFor(const Machine& m) {
  const LimitInputs in = LimitInputsFor(m);
  SearchLimits limits;
  ComputeLowerLimits(in, limits);
  ComputeUpperLimits(in, limits);
  return limits;
}

inline PeriodSearchInputs PeriodInputs(const Machine& m, double wantedNs, bool useScaler) {
  return {wantedNs,
          LimitsFor(m),
          m.timer.prescalerListSize,
          m.timer.registerRange,
          m.timer.sliderMax,
          m.prescaler,
          m.postscaler,
          useScaler};
}

inline FrequencySearchInputs FrequencyInputs(const Machine& m, double wantedHz) {
  return {wantedHz, LimitsFor(m), m.timer.prescalerListSize, m.timer.registerRange,
          m.timer.sliderMax};
}

// Names each row of a table of cases after its `name`, for the names of the tests.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

}  // namespace tw::search::testing_support
