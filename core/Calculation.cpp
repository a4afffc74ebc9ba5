#include "core/Calculation.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/NumberFormat.h"

namespace tw::core {

void ComputeClocks(const CalculatorInputs& in, CalculationResult& result) {
  const double scaled = in.OscillatorHz / in.PrescalerRatio / in.PostscalerRatio;
  result.TimerClockHz =
      in.FoscDiv4 ? in.OscillatorHz / 4 / in.PrescalerRatio / in.PostscalerRatio : scaled;
  result.TickPeriodUs = 1000000 * (1 / result.TimerClockHz);
  result.ScaledClockHz = scaled;
}

void ComputeMatchCounts(const CalculatorInputs& in, double timeDivisor, double frequencyDivisor,
                        CalculationResult& result) {
  result.CountBase = in.Preload == 0 ? 1 : static_cast<double>(in.Preload);
  if (in.Pr2Adjust) {
    result.CountBase += 1;
  }
  result.TotalCount = result.CountBase + in.IsrTimeout + in.IsrOverhead;
  result.InterruptPeriod = result.TotalCount * result.TickPeriodUs * 1000 / timeDivisor;
  result.InterruptFrequency = result.TimerClockHz / result.TotalCount / frequencyDivisor;
  result.CountsToInterrupt = in.Preload;
}

void ComputeOverflowCounts(const CalculatorInputs& in, double timeDivisor, double frequencyDivisor,
                           CalculationResult& result) {
  const double range = RegisterRange(in.CounterMode);
  const double preload = static_cast<double>(in.Preload);
  if (in.Tmr0Adjust) {
    result.CountBase = in.Preload >= 2 ? preload - 2 : preload;
    result.TotalCount = range - result.CountBase + in.IsrTimeout + in.IsrOverhead;
  } else {
    result.TotalCount = range - preload + in.IsrTimeout + in.IsrOverhead;
  }
  result.InterruptPeriod = result.TickPeriodUs * result.TotalCount * 1000 / timeDivisor;
  result.InterruptFrequency = result.TimerClockHz / result.TotalCount / frequencyDivisor;
  result.CountsToInterrupt = static_cast<long>(range) - in.Preload;
}

std::string PreloadBinaryText(long preload) {
  const std::uint64_t value = preload < 0 ? 0 : static_cast<std::uint64_t>(preload);
  std::string text = "%";
  if (value >= 256) {
    text += ToBinary(value >> 8);
  }
  text += ' ';
  text += ToBinaryPadded(value & 0xFF, 8);
  return text;
}

namespace {

// A byte or more in capital hexadecimal digits, at least `digits` of them.
std::string Hex(unsigned long value, std::size_t digits) {
  char text[24];
  char* end = std::to_chars(text, text + sizeof text, value, 16).ptr;
  std::string out(text, end);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) {
    return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  if (out.size() < digits) {
    out.insert(0, digits - out.size(), '0');
  }
  return out;
}

}  // namespace

RegisterBytes SplitRegisterBytes(long preload) {
  const unsigned long value = preload < 0 ? 0UL : static_cast<unsigned long>(preload);
  RegisterBytes bytes;
  if (value < 256) {
    bytes.hexLow = Hex(value, 1);
    bytes.hexHigh = "0";
    bytes.decLow = std::to_string(value);
    bytes.decHigh = "0";
    return bytes;
  }
  // The last two hexadecimal digits are the low byte, the ones before it the high byte.
  const unsigned long low = value & 0xFF;
  const unsigned long high = value >> 8;
  bytes.hexLow = Hex(low, 2);
  bytes.hexHigh = Hex(high, 1);
  bytes.decLow = std::to_string(low);
  bytes.decHigh = std::to_string(high);
  return bytes;
}

}  // namespace tw::core
