#include "timers/TimerCatalogue.h"

namespace tw::timers {

namespace {

constexpr std::array<std::string_view, 9> kTimer0Prescalers = {
    "1:1", "1:2", "1:4", "1:8", "1:16", "1:32", "1:64", "1:128", "1:256"};
// Timer1, Timer3 and Timer5 share the same four ratios.
constexpr std::array<std::string_view, 4> kTimer13Prescalers = {"1:1", "1:2", "1:4", "1:8"};
// Timer2, Timer4 and Timer6 likewise; a device with a list of its own (1:64) brings that one.
constexpr std::array<std::string_view, 3> kTimer2Prescalers = {"1:1", "1:4", "1:16"};

// A match timer: 8 bits, a postscaler, the adjustment box for the cycle of its reset, Fosc/4.
constexpr TimerEntry MatchTimer(char digit) {
  return {.width = CounterWidth::Fixed8,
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
          .preloadDigit = digit};
}

// A 16-bit timer like Timer1. Only Timer3 chooses PIC18 itself; Timer5 comes with a device, which
// has fixed the series already.
constexpr TimerEntry Counter16(char digit, SeriesRule series) {
  return {.width = CounterWidth::Fixed16,
          .mode8Enabled = false,
          .mode16Enabled = true,
          .prescalers = kTimer13Prescalers,
          .prescalerBitsWidth = 2,
          .firstPrescalerBypasses = false,
          .postscaler = false,
          .adjust = AdjustBox::None,
          .fosc = FoscRule::Remembered,
          .series = series,
          .countsToMatch = false,
          .preloadDigit = digit};
}

// Timer2's texts, which the other match timers write with their own number.
constexpr std::string_view kPr2AdjustCaption = "PR2 Adjust";
constexpr std::string_view kPr2AdjustNote =
    "NOTE: When Timer2 match PR2 then you loss 1 cycle for Timer2 reset. Add here 1 cycle for "
    "time compensation.";
constexpr std::string_view kPr2AdjustToolTip =
    "Tick to count the one cycle Timer2 loses at each reset into the period.";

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
    Counter16('1', SeriesRule::Unchanged),
    MatchTimer('2'),
    Counter16('3', SeriesRule::Pic18),
    MatchTimer('4'),
    Counter16('5', SeriesRule::Unchanged),
    MatchTimer('6'),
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
    return std::string("PR") + entry->preloadDigit;
  }
  std::string caption = "TMR0 Preload";
  caption[3] = entry->preloadDigit;
  return caption;
}

std::string CountsCaption(int timer) {
  const TimerEntry* entry = FindTimer(timer);
  if (entry == nullptr || !entry->countsToMatch) {
    return "Cycles to interrupt:";
  }
  return std::string("Counts to TMR") + entry->preloadDigit + " Reset:";
}

namespace {

// Timer2's text with the digit of the timer's own number in place of every '2'.
std::string ForMatchTimer(std::string_view timer2Text, int timer) {
  std::string text(timer2Text);
  const TimerEntry* entry = FindTimer(timer);
  if (entry == nullptr || !entry->countsToMatch) {
    return text;
  }
  for (char& c : text) {
    if (c == '2') {
      c = entry->preloadDigit;
    }
  }
  return text;
}

}  // namespace

std::string MatchAdjustCaption(int timer) {
  return ForMatchTimer(kPr2AdjustCaption, timer);
}

std::string MatchAdjustNote(int timer) {
  return ForMatchTimer(kPr2AdjustNote, timer);
}

std::string MatchAdjustToolTip(int timer) {
  return ForMatchTimer(kPr2AdjustToolTip, timer);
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
