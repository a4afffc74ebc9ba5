#include "timers/TimerSettingsMemory.h"

#include <algorithm>
#include <cmath>

#include "core/NumberFormat.h"

namespace tw::timers {

namespace {

using enum SettingSlot;

constexpr std::array<SettingSlot, 7> kTimer0Layout = {
    CounterMode, PrescalerPosition, TimeoutText, OverheadText, Tmr0Adjust, Preload, FoscDiv4};
// Timer1, Timer3 and Timer5 are always 16-bit and have no adjustment box.
constexpr std::array<SettingSlot, 5> kTimer13Layout = {PrescalerPosition, TimeoutText, OverheadText,
                                                       Preload, FoscDiv4};
constexpr std::array<SettingSlot, 6> kTimer2Layout = {
    PrescalerPosition, PostscalerPosition, TimeoutText, OverheadText, Pr2Adjust, Preload};

constexpr std::array<std::span<const SettingSlot>, kTimerCount> kLayouts = {
    kTimer0Layout, kTimer13Layout, kTimer2Layout, kTimer13Layout,
    kTimer2Layout, kTimer13Layout, kTimer2Layout};

// Position of the slot in the timer's record, -1 when the record has no such slot.
int SlotIndex(int timer, SettingSlot slot) {
  const std::span<const SettingSlot> layout = RecordLayout(timer);
  const auto it = std::find(layout.begin(), layout.end(), slot);
  return it == layout.end() ? -1 : static_cast<int>(it - layout.begin());
}

}  // namespace

std::span<const SettingSlot> RecordLayout(int timer) {
  if (timer < 0 || timer >= static_cast<int>(kLayouts.size())) {
    return {};
  }
  return kLayouts[static_cast<std::size_t>(timer)];
}

void TimerSettingsMemory::Clear() {
  for (int timer = 0; timer < static_cast<int>(kLayouts.size()); ++timer) {
    for (SettingSlot slot : RecordLayout(timer)) {
      if (slot != FoscDiv4) {
        *Slot(timer, slot) = 0L;
      }
    }
  }
}

SlotValue* TimerSettingsMemory::Slot(int timer, SettingSlot slot) {
  const int index = SlotIndex(timer, slot);
  if (index < 0) {
    return nullptr;
  }
  return &records_[static_cast<std::size_t>(timer)][static_cast<std::size_t>(index)];
}

const SlotValue* TimerSettingsMemory::Find(int timer, SettingSlot slot) const {
  const int index = SlotIndex(timer, slot);
  if (index < 0) {
    return nullptr;
  }
  return &records_[static_cast<std::size_t>(timer)][static_cast<std::size_t>(index)];
}

void TimerSettingsMemory::Write(int timer, SettingSlot slot, long number) {
  if (SlotValue* value = Slot(timer, slot)) {
    *value = number;
  }
}

void TimerSettingsMemory::Write(int timer, SettingSlot slot, std::string_view text) {
  if (SlotValue* value = Slot(timer, slot)) {
    *value = std::string(text);
  }
}

bool TimerSettingsMemory::IsEmpty(int timer, SettingSlot slot) const {
  const SlotValue* value = Find(timer, slot);
  return value == nullptr || std::holds_alternative<std::monostate>(*value);
}

long TimerSettingsMemory::Number(int timer, SettingSlot slot) const {
  const SlotValue* value = Find(timer, slot);
  if (value == nullptr) {
    return 0;
  }
  if (const long* number = std::get_if<long>(value)) {
    return *number;
  }
  if (const std::string* text = std::get_if<std::string>(value)) {
    const double leading = std::trunc(core::LeadingNumber(*text));
    // Saved texts are the normalised box texts; anything beyond a long reads as 0.
    if (std::isfinite(leading) && std::fabs(leading) < 2147483647.0) {
      return static_cast<long>(leading);
    }
  }
  return 0;
}

std::string TimerSettingsMemory::Text(int timer, SettingSlot slot) const {
  const SlotValue* value = Find(timer, slot);
  if (value == nullptr) {
    return {};
  }
  if (const std::string* text = std::get_if<std::string>(value)) {
    return *text;
  }
  if (const long* number = std::get_if<long>(value)) {
    return std::to_string(*number);
  }
  return {};
}

}  // namespace tw::timers
