#include "core/Oscillator.h"

namespace tw::core {

OscillatorReading ClassifyOscillator(double f) {
  // Scaled straight to Hz: going through MHz first (f / 1000000 * 1000000) would turn 1001 Hz
  // into 1000.9999999999999 Hz.
  if (f > 64 && f < 1000) {
    return {f * 1000, "kHz"};
  }
  if (f > 999 && f <= 640000000) {
    return {f, "Hz"};
  }
  return {f * 1000000, "MHz"};
}

}  // namespace tw::core
