#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/Calculation.h"
#include "core/NumberFormat.h"
#include "timers/TimerSettingsMemory.h"
#include "ui/frmCalculator.h"

namespace tw::ui {

namespace {

using timers::SettingSlot;

// The number in the preload, timeout or overhead box. These boxes take the usual number syntax,
// but unlike the oscillator box an empty text is not a number there.
std::optional<double> BoxNumber(const TextBox& box) {
  if (box.Text().empty()) {
    return std::nullopt;
  }
  return core::ParseNumber(box.Text());
}

// A number as a slider position: whole (halves to even) and within 0..max.
int SliderPosition(double number, int max) {
  const double whole = core::RoundHalfEven(number);
  if (!(whole > 0)) {
    return 0;
  }
  return whole >= max ? max : static_cast<int>(whole);
}

// Moves the preload, kept within the slider's range.
void SetPreload(Slider& slider, long value) {
  slider.SetValue(static_cast<int>(std::clamp<long>(value, 0, slider.Max())));
}

}  // namespace

void frmCalculator::sl1_Scroll() {
  sl1.SetSelStart(sl1.Value());
  Recalculate();
}

void frmCalculator::cmdL_Click() {
  if (sl1.Value() >= 1) {
    sl1.SetValue(sl1.Value() - 1);
  }
  sl1.SetSelStart(sl1.Value());
  Recalculate();
}

void frmCalculator::cmdR_Click() {
  if (sl1.Value() < sl1.Max()) {
    sl1.SetValue(sl1.Value() + 1);
  }
  sl1.SetSelStart(sl1.Value());
  Recalculate();
}

void frmCalculator::cmdSl1Max_Click() {
  // The ISR timeout counts on top of the preload, so the highest useful preload leaves room
  // for it.
  const double timeout = core::LeadingNumber(txtTimeout.Text());
  sl1.SetValue(SliderPosition(sl1.Max() - timeout, sl1.Max()));
  Recalculate();
}

void frmCalculator::cmdSl1Min_Click() {
  sl1.SetValue(0);
  Recalculate();
}

void frmCalculator::txtRegVal_Change() {
  // Each replacement below runs this handling once more, nested; the outer run then goes on
  // with the replaced text.
  const auto number = [this] { return BoxNumber(txtRegVal).value_or(0); };
  if (!BoxNumber(txtRegVal)) {
    txtRegVal.SetText("0");
  }
  if (number() < 0) {
    txtRegVal.SetText("0");
  }
  if (values_.CounterMode == 0 && number() > 255) {
    txtRegVal.SetText("255");
  }
  if (values_.CounterMode == 1 && number() > 65535) {
    txtRegVal.SetText("65535");
  }
  sl1.SetValue(SliderPosition(number(), sl1.Max()));
  sl1.SetSelStart(sl1.Value());
  Recalculate();
}

void frmCalculator::chkTMR0_Click() {
  // Writing TMR0 costs two instruction cycles, which the prescaler stretches by its ratio.
  const double amount = std::ldexp(2.0, cbPre.ListIndex());
  const double value = sl1.Value();
  if (!chkTMR0.Checked()) {
    SetPreload(sl1, static_cast<long>(value - amount));
  } else if (value < 254) {
    SetPreload(sl1, static_cast<long>(value + amount));
  }
  Recalculate();
}

void frmCalculator::chkPR2_Click() {
  // The reset after a match with PR2 costs one count.
  const long value = sl1.Value();
  if (!chkPR2.Checked()) {
    SetPreload(sl1, value - 1);
  } else if (value < 255) {
    SetPreload(sl1, value + 1);
  }
  Recalculate();
}

void frmCalculator::txtOverhead_Change() {
  // A negative overhead is allowed and enters the calculation as it stands.
  if (!BoxNumber(txtOverhead)) {
    txtOverhead.SetText("0");
  }
  if (BoxNumber(txtOverhead).value_or(0) > 32767) {
    txtOverhead.SetText("32767");
  }
  Recalculate();
}

void frmCalculator::txtTimeout_Change() {
  const auto number = [this] { return BoxNumber(txtTimeout).value_or(0); };
  if (!BoxNumber(txtTimeout)) {
    txtTimeout.SetText("0");
  }
  if (number() > slTimeout.Max()) {
    txtTimeout.SetText(std::to_string(slTimeout.Max()));
  }
  if (number() < 0) {
    txtTimeout.SetText("0");
  }
  slTimeout.SetValue(SliderPosition(number(), slTimeout.Max()));
  Recalculate();
}

void frmCalculator::slTimeout_Scroll() {
  const int position = slTimeout.Value();
  if (position > 0) {
    const double countsLeft = core::RegisterRange(values_.CounterMode) - sl1.Value();
    // Close to the overflow the timeout would run past it: the preload gives way by one count
    // per step. The box still shows the position before this move.
    if (countsLeft < 16) {
      if (core::LeadingNumber(txtTimeout.Text()) <= position) {
        cmdL_Click();
      } else {
        cmdR_Click();
      }
    }
  }
  Recalculate();
}

void frmCalculator::SaveTimerSettings(int timer) {
  for (SettingSlot slot : timers::RecordLayout(timer)) {
    switch (slot) {
      case SettingSlot::CounterMode:
        memory_.Write(timer, slot, static_cast<long>(values_.CounterMode));
        break;
      case SettingSlot::PrescalerPosition:
        memory_.Write(timer, slot, static_cast<long>(cbPre.ListIndex()));
        break;
      case SettingSlot::PostscalerPosition:
        memory_.Write(timer, slot, static_cast<long>(cbPost.ListIndex()));
        break;
      case SettingSlot::TimeoutText:
        memory_.Write(timer, slot, txtTimeout.Text());
        break;
      case SettingSlot::OverheadText:
        memory_.Write(timer, slot, txtOverhead.Text());
        break;
      case SettingSlot::Tmr0Adjust:
        memory_.Write(timer, slot, static_cast<long>(chkTMR0.Value()));
        break;
      case SettingSlot::Pr2Adjust:
        memory_.Write(timer, slot, static_cast<long>(chkPR2.Value()));
        break;
      case SettingSlot::Preload:
        memory_.Write(timer, slot, static_cast<long>(sl1.Value()));
        break;
      case SettingSlot::FoscDiv4:
        memory_.Write(timer, slot, static_cast<long>(chkFosc.Value()));
        break;
    }
  }
}

void frmCalculator::RestoreTimerSettings(int timer) {
  // Slot order is restore order; each write runs the control's own handling when it changes.
  for (SettingSlot slot : timers::RecordLayout(timer)) {
    const long number = memory_.Number(timer, slot);
    switch (slot) {
      case SettingSlot::CounterMode:
        opMode[number == 1 ? 1 : 0].SetValue(true);
        break;
      case SettingSlot::PrescalerPosition:
        cbPre.SetListIndex(static_cast<int>(number));
        break;
      case SettingSlot::PostscalerPosition:
        cbPost.SetListIndex(static_cast<int>(number));
        break;
      case SettingSlot::TimeoutText:
        txtTimeout.SetText(memory_.Text(timer, slot));
        break;
      case SettingSlot::OverheadText:
        txtOverhead.SetText(memory_.Text(timer, slot));
        break;
      case SettingSlot::Tmr0Adjust:
        chkTMR0.SetValue(static_cast<int>(number));
        break;
      case SettingSlot::Pr2Adjust:
        chkPR2.SetValue(static_cast<int>(number));
        break;
      case SettingSlot::Preload:
        SetPreload(sl1, number);
        break;
      case SettingSlot::FoscDiv4:
        // Never saved yet: unchecked.
        chkFosc.SetValue(static_cast<int>(number));
        break;
    }
  }
}

void frmCalculator::ClearTimerMemory() {
  memory_.Clear();
}

}  // namespace tw::ui
