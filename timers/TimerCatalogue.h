#pragma once

// What each timer offers, as one constant table. The timer selection applies an entry step by
// step; nothing about a particular timer is spelled out in the selection code itself.

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace tw::timers {

// The counter width the timer allows: Timer0 switches between 8 and 16 bits, the others are fixed.
enum class CounterWidth { Selectable, Fixed8, Fixed16 };

// The compensation box that belongs to the timer (and its note label).
enum class AdjustBox { None, Tmr0, Pr2 };

// The match timers (Timer2, Timer4, Timer6) always count at Fosc/4; the others keep what the user
// chose for them.
enum class FoscRule { Remembered, ForcedOn };

// Timer3 exists only on PIC18, so choosing it chooses that series.
enum class SeriesRule { Unchanged, Pic18 };

struct TimerEntry {
  CounterWidth width;
  bool mode8Enabled;                             // "8-Bit" button
  bool mode16Enabled;                            // "16-Bit" button
  std::span<const std::string_view> prescalers;  // cbPre entries, in list order
  // The prescaler select bits: how many binary digits, and whether the first entry ("1:1")
  // bypasses the prescaler so that the bits count from the second entry (Timer0's PSA bit).
  int prescalerBitsWidth;
  bool firstPrescalerBypasses;
  bool postscaler;  // cbPost and txtPostBits enabled, reset to "1:1"
  AdjustBox adjust;
  FoscRule fosc;
  SeriesRule series;
  // Timer2, Timer4 and Timer6 count up to their match register PRn instead of overflowing.
  bool countsToMatch;
  // The timer's number, as its captions write it: "TMR1 Preload", "PR4", "Counts to TMR6 Reset:".
  char preloadDigit;
};

// Timer0..Timer3 are offered with any device of a series; Timer4..Timer6 only with a device that
// has them (its device table entry says which).
inline constexpr int kTimerCount = 7;
inline constexpr int kSeriesTimerCount = 4;

// The catalogue entry of a timer index, nullptr outside 0..6.
const TimerEntry* FindTimer(int timer);

// The position of the entry "1:N" for the ratio N in the timer's prescaler list, -1 when the list
// has no such entry or the timer no catalogue entry.
int FindPrescalerPosition(int timer, double ratio);

// The sixteen fixed entries of cbPost, "1:1" .. "1:16".
extern const std::array<std::string_view, 16> kPostscalerRatios;

// Caption of the preload frame: "TMR0 Preload", "TMR1 Preload", "PR2", "TMR3 Preload", "PR4",
// "TMR5 Preload", "PR6"; for an index without an entry "TMR" + the index + " Preload".
std::string PreloadCaption(int timer);

// Caption of the counts label: "Counts to TMR2 Reset:" for Timer2 ("TMR4", "TMR6" for the other
// match timers), otherwise "Cycles to interrupt:".
std::string CountsCaption(int timer);

// The match timer's adjustment box and its note, for the match timer selected: "PR2 Adjust" and
// Timer2's note for Timer2 (and any timer that is no match timer), "PR4 Adjust" and the same note
// naming Timer4 and PR4 for Timer4, and so on.
std::string MatchAdjustCaption(int timer);
std::string MatchAdjustNote(int timer);
std::string MatchAdjustToolTip(int timer);

}  // namespace tw::timers
