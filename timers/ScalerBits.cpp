#include "timers/ScalerBits.h"

#include "core/NumberFormat.h"
#include "timers/TimerCatalogue.h"

namespace tw::timers {

namespace {

constexpr int kPostscalerBitsWidth = 4;

}  // namespace

std::string PrescalerBitsText(int timer, int position) {
  const TimerEntry* entry = FindTimer(timer);
  if (entry == nullptr) {
    return "000";
  }
  int code = position;
  if (entry->firstPrescalerBypasses) {
    // The bypassed first entry leaves the rate bits at zero; the rates count from the second.
    code = position - 1;
  }
  if (code < 0) {
    code = 0;
  }
  return core::ToBinaryPadded(static_cast<std::uint64_t>(code), entry->prescalerBitsWidth);
}

std::string PostscalerBitsText(int position) {
  if (position < 0) {
    position = 0;
  }
  return core::ToBinaryPadded(static_cast<std::uint64_t>(position), kPostscalerBitsWidth);
}

}  // namespace tw::timers
