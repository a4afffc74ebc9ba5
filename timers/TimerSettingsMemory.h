#pragma once

// What each timer remembers while another timer is selected: one record per timer, a fixed
// list of slots each. The layouts are data; the window saves and restores a record by walking
// its layout in order.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "timers/TimerCatalogue.h"

namespace tw::timers {

// One remembered input.
enum class SettingSlot {
  CounterMode,         // 0 = 8-bit, 1 = 16-bit; Timer0 only, the others have a fixed width
  PrescalerPosition,   // list position in cbPre
  PostscalerPosition,  // list position in cbPost; the match timers only
  TimeoutText,         // txtTimeout as it stood
  OverheadText,        // txtOverhead as it stood
  Tmr0Adjust,          // chkTMR0, 0 or 1
  Pr2Adjust,           // chkPR2, 0 or 1 (the adjustment box of every match timer)
  Preload,             // slider position
  FoscDiv4,            // chkFosc, 0 or 1; the match timers have none, they count at Fosc/4
};

// The slots of a timer's record, slot 1 first. Restoring follows this order, which matters:
// the prescaler comes back before the adjustment box (whose amount depends on it), and the
// adjustment box before the preload (which already holds the adjusted value). Timer4 and Timer6
// keep what Timer2 keeps, Timer5 what Timer1 keeps. Empty outside 0..6.
std::span<const SettingSlot> RecordLayout(int timer);

// A slot holds nothing until first written, then a number or a text.
using SlotValue = std::variant<std::monostate, long, std::string>;

class TimerSettingsMemory {
 public:
  // Writes the number 0 into every slot except the Fosc/4 ones, which keep what was saved last:
  // a reset of all values leaves each timer's Fosc/4 choice as it was.
  void Clear();

  // Writing a slot the timer's record does not have, or a timer outside 0..6, does nothing.
  void Write(int timer, SettingSlot slot, long number);
  void Write(int timer, SettingSlot slot, std::string_view text);

  // The slot's content; nullptr when the record has no such slot.
  const SlotValue* Find(int timer, SettingSlot slot) const;
  bool IsEmpty(int timer, SettingSlot slot) const;
  // A slot read as a number: nothing gives 0, a text its leading number (whole part).
  long Number(int timer, SettingSlot slot) const;
  // A slot read as a text: nothing gives "", a number its decimal text (the cleared 0 gives "0").
  std::string Text(int timer, SettingSlot slot) const;

 private:
  static constexpr std::size_t kMaxSlots = 7;
  SlotValue* Slot(int timer, SettingSlot slot);

  std::array<std::array<SlotValue, kMaxSlots>, kTimerCount> records_;
};

}  // namespace tw::timers
