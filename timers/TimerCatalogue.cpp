#include "timers/TimerCatalogue.h"

namespace tw::timers {

namespace {

constexpr std::array<std::string_view, 9> kTimer0Prescalers = {
    "1:1", "1:2", "1:4", "1:8", "1:16", "1:32", "1:64", "1:128", "1:256"};
// Timer1 and Timer3 share the same four ratios.
constexpr std::array<std::string_view, 4> kTimer13Prescalers = {"1:1", "1:2", "1:4", "1:8"};
constexpr std::array<std::string_view, 3> kTimer2Prescalers = {"1:1", "1:4", "1:16"};

constexpr std::array<TimerEntry, kTimerCount> kCatalogue = {{
    {.width = CounterWidth::Selectable,  // Timer0
     .mode8Enabled = true,
     .mode16Enabled = true,
     .prescalers = kTimer0Prescalers,
     .prescalerBitsWidth = 3,
     .firstPrescalerBypasses = true,
     .postscaler = false,
     .adjust = AdjustBox::Tmr0,
     .fosc = FoscRule::Remembered,
     .series = SeriesRule::Unchanged,
     .countsToMatch = false,
     .preloadDigit = '0'},
    {.width = CounterWidth::Fixed16,  // Timer1
     .mode8Enabled = false,
     .mode16Enabled = true,
     .prescalers = kTimer13Prescalers,
     .prescalerBitsWidth = 2,
     .firstPrescalerBypasses = false,
     .postscaler = false,
     .adjust = AdjustBox::None,
     .fosc = FoscRule::Remembered,
     .series = SeriesRule::Unchanged,
     .countsToMatch = false,
     .preloadDigit = '1'},
    {.width = CounterWidth::Fixed8,  // Timer2
     .mode8Enabled = true,
     .mode16Enabled = false,
     .prescalers = kTimer2Prescalers,
     .prescalerBitsWidth = 2,
     .firstPrescalerBypasses = false,
     .postscaler = true,
     .adjust = AdjustBox::Pr2,
     .fosc = FoscRule::ForcedOn,
     .series = SeriesRule::Unchanged,
     .countsToMatch = true,
     .preloadDigit = '2'},
    {.width = CounterWidth::Fixed16,  // Timer3
     .mode8Enabled = false,
     .mode16Enabled = true,
     .prescalers = kTimer13Prescalers,
     .prescalerBitsWidth = 2,
     .firstPrescalerBypasses = false,
     .postscaler = false,
     .adjust = AdjustBox::None,
     .fosc = FoscRule::Remembered,
     .series = SeriesRule::Pic18,
     .countsToMatch = false,
     .preloadDigit = '3'},
}};

}  // namespace

const std::array<std::string_view, 16> kPostscalerRatios = {
    "1:1", "1:2",  "1:3",  "1:4",  "1:5",  "1:6",  "1:7",  "1:8",
    "1:9", "1:10", "1:11", "1:12", "1:13", "1:14", "1:15", "1:16"};

const TimerEntry* FindTimer(int timer) {
  if (timer < 0 || timer >= kTimerCount) {
    return nullptr;
  }
  return &kCatalogue[static_cast<std::size_t>(timer)];
}

std::string PreloadCaption(int timer) {
  const TimerEntry* entry = FindTimer(timer);
  if (entry == nullptr) {
    return "TMR" + std::to_string(timer) + " Preload";
  }
  if (entry->countsToMatch) {
    return "PR2";
  }
  std::string caption = "TMR0 Preload";
  caption[3] = entry->preloadDigit;
  return caption;
}

std::string_view CountsCaption(int timer) {
  const TimerEntry* entry = FindTimer(timer);
  return entry != nullptr && entry->countsToMatch ? "Counts to TMR2 Reset:"
                                                  : "Cycles to interrupt:";
}

int FindPrescalerPosition(int timer, double ratio) {
  const TimerEntry* entry = FindTimer(timer);
  if (entry == nullptr) {
    return -1;
  }
  for (std::size_t i = 0; i < entry->prescalers.size(); ++i) {
    const std::string_view digits = entry->prescalers[i].substr(2);
    double n = 0;
    for (char c : digits) {
      n = n * 10 + (c - '0');
    }
    if (n == ratio) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace tw::timers
