#include "timers/ScalerBits.h"
#include "timers/TimerCatalogue.h"
#include "ui/frmCalculator.h"

namespace tw::ui {

namespace {

using timers::AdjustBox;
using timers::CounterWidth;
using timers::TimerEntry;

// Applies a catalogue entry to the window, in the order the selection needs: the neutral inputs
// come before the remembered ones, and the Fosc/4 rule comes last so that Timer2 forces the box
// over whatever a record restored.
void ApplyTimerSettings(frmCalculator& form, int timer, const TimerEntry& entry) {
  form.cbPost.SetEnabled(entry.postscaler);
  if (entry.postscaler) {
    form.cbPost.SetListIndex(0);
  }
  form.txtPostBits.SetEnabled(entry.postscaler);

  form.opMode[0].SetEnabled(entry.mode8Enabled);
  form.opMode[1].SetEnabled(entry.mode16Enabled);
  if (entry.width != CounterWidth::Fixed16) {
    form.opMode[0].SetValue(true);
  }

  const bool tmr0Adjust = entry.adjust == AdjustBox::Tmr0;
  const bool pr2Adjust = entry.adjust == AdjustBox::Pr2;
  form.chkTMR0.SetVisible(tmr0Adjust);
  form.lblNoteTMR0.SetVisible(tmr0Adjust);
  // One box serves every match timer and names the one selected; any other timer leaves it with
  // Timer2's texts.
  form.chkPR2.SetCaption(timers::MatchAdjustCaption(timer));
  form.chkPR2.SetToolTip(timers::MatchAdjustToolTip(timer));
  form.lblNotePR2.SetCaption(timers::MatchAdjustNote(timer));
  form.chkPR2.SetVisible(pr2Adjust);
  form.lblNotePR2.SetVisible(pr2Adjust);
  form.lblAdjust.SetVisible(false);

  form.ResetTimerInputs();
  // The neutral inputs always pass through 8-bit, which selects PIC16; a 16-bit-only timer
  // takes its width only now, and that does not select PIC18 because Timer0 is not selected.
  if (entry.width == CounterWidth::Fixed16) {
    form.opMode[1].SetValue(true);
  }
  if (entry.series == timers::SeriesRule::Pic18) {
    form.SelectSeries(form.opPIC18);
  }
  form.RestoreTimerSettings(timer);

  if (entry.fosc == timers::FoscRule::ForcedOn) {
    form.chkFosc.SetValue(1);
    form.chkFosc.SetEnabled(false);
  } else {
    form.chkFosc.SetEnabled(true);
  }
}

void SetBackground(ComboBox& list, TextBox& bits, bool firstEntry) {
  const BackColor back = firstEntry ? BackColor::Window : BackColor::Yellow;
  list.SetBack(back);
  bits.SetBack(back);
}

}  // namespace

void frmCalculator::opTmr_Click(int index) {
  CurrentTimer_ = index;
  // The timer being left keeps its inputs before the lists are refilled for the new one.
  SaveTimerSettings(PreviousTimer_);
  FillPrescalerList(index);
  if (const TimerEntry* entry = timers::FindTimer(index)) {
    ApplyTimerSettings(*this, index, *entry);
  }
  // A PIC16 device has no 16-bit Timer0, whatever the timer's record remembers.
  if (Device_ != nullptr && Device_->series == devices::Series::Pic16 && index == 0) {
    opMode[0].SetValue(true);
    opMode[1].SetEnabled(false);
  }

  for (int i = 0; i < timers::kTimerCount; ++i) {
    opTmr[static_cast<std::size_t>(i)].SetBold(false);
  }
  if (index >= 0 && static_cast<std::size_t>(index) < opTmr.size()) {
    opTmr[static_cast<std::size_t>(index)].SetBold(true);
  }
  // The tab's own handling finds this timer already selected and goes no further.
  Ts1.Select(index + 1);
  Recalculate();
  PreviousTimer_ = CurrentTimer_;
}

void frmCalculator::Ts1_Click() {
  const auto box = [this](int tab) -> TextBox* {
    if (tab < 1 || static_cast<std::size_t>(tab) > txtTimer.size()) {
      return nullptr;
    }
    return &txtTimer[static_cast<std::size_t>(tab - 1)];
  };
  if (TextBox* shown = box(SelectedTimerTab_)) {
    shown->SetVisible(false);
  }
  // The tab of a timer the chosen device lacks goes back to the selected timer's tab.
  if (!TimerOffered(Ts1.Selected() - 1)) {
    if (TextBox* shown = box(SelectedTimerTab_)) {
      shown->SetVisible(true);
    }
    Ts1.Select(CurrentTimer_ + 1);
    return;
  }
  SelectedTimerTab_ = Ts1.Selected();
  if (TextBox* shown = box(SelectedTimerTab_)) {
    shown->SetVisible(true);
  }
  opTmr[static_cast<std::size_t>(SelectedTimerTab_ - 1)].SetValue(true);
}

void frmCalculator::opMode_Click(int index) {
  opMode[0].SetBold(false);
  opMode[1].SetBold(false);
  values_.CounterMode = index;
  if (index == 0) {
    opMode[0].SetBold(true);
    sl1.SetMax(255);
    sl1.SetTickFrequency(10);
    // Only PIC18 has a 16-bit Timer0: going back to 8 bits goes back to PIC16 as well.
    SelectSeries(opPIC16);
    sl1.SetValue(0);
  } else if (index == 1) {
    opMode[1].SetBold(true);
    sl1.SetMax(65535);
    sl1.SetTickFrequency(1000);
    if (opTmr[0].Value()) {
      SelectSeries(opPIC18);
    }
    sl1.SetValue(0);
  }
  sl1_Scroll();
}

void frmCalculator::opPIC16_Click() {
  // The device box and the series agree: the other series than the device's, or than the
  // "Any" chosen, is any device of that series.
  if (Device_ != nullptr ? Device_->series != devices::Series::Pic16 : cbDevice.ListIndex() != 0) {
    cbDevice.SetListIndex(0);
  }
  opPIC16.SetBold(true);
  opPIC18.SetBold(false);
  // Here the label is only ever shown; the prescaler choice hides it again.
  if (cbPre.ListIndex() >= 1) {
    lblWDT.SetVisible(true);
  }
  opMode[0].SetValue(true);
  TextOutput();
  // The series decides the device the program is for.
  ShowChip();
}

void frmCalculator::opPIC18_Click() {
  if (Device_ != nullptr ? Device_->series != devices::Series::Pic18 : cbDevice.ListIndex() != 1) {
    cbDevice.SetListIndex(1);
  }
  opPIC18.SetBold(true);
  opPIC16.SetBold(false);
  lblWDT.SetVisible(false);
  TextOutput();
  ShowChip();
}

void frmCalculator::SelectSeries(OptionButton& wanted) {
  if (Device_ == nullptr) {
    wanted.SetValue(true);
  } else {
    (Device_->series == devices::Series::Pic16 ? opPIC16 : opPIC18).SetValue(true);
  }
}

void frmCalculator::cbDevice_Click() {
  const int index = cbDevice.ListIndex();
  if (index < 0) {
    return;
  }
  const std::span<const devices::Device> all = devices::AllDevices();
  const devices::Device* device =
      index >= 2 && static_cast<std::size_t>(index - 2) < all.size() ? &all[index - 2] : nullptr;
  const bool listsChange = device != Device_;
  Device_ = device;
  for (int i = 0; i < timers::kTimerCount; ++i) {
    OptionButton& button = opTmr[static_cast<std::size_t>(i)];
    const bool offered = TimerOffered(i);
    button.SetEnabled(offered);
    // Timer0..Timer3 stay in their places, disabled where the device lacks them; the others
    // and their tabs appear only with a device that has them.
    if (i >= timers::kSeriesTimerCount) {
      button.SetVisible(offered);
      Ts1.SetTabVisible(i + 1, offered);
    }
  }
  // The selected timer runs its selection again, so that its lists become the device's; a
  // timer the device lacks gives way to Timer0.
  if (listsChange) {
    const int timer = TimerOffered(CurrentTimer_) ? CurrentTimer_ : 0;
    opTmr[static_cast<std::size_t>(timer)].SetValue(true);
    if (timer == CurrentTimer_) {
      opTmr_Click(timer);
    }
  }
  // "Any PIC16" and "Any PIC18" choose their series as the series buttons do.
  if (device != nullptr) {
    SelectSeries(opPIC16);
  } else {
    (index == 0 ? opPIC16 : opPIC18).SetValue(true);
  }
  TextOutput();
}

void frmCalculator::cbDevice_NoMatch() {
  const std::string& typed = cbDevice.EnteredText();
  const bool several = cbDevice.Matches(typed).size() > 1;
  Message(several ? "\"" + typed + "\" is part of several device names: type more of the name."
                  : "No device in the list is named \"" + typed + "\".",
          MessageIcon::Information);
}

bool frmCalculator::TimerOffered(int timer) const {
  if (Device_ != nullptr) {
    return Device_->hasTimer(timer);
  }
  return timer >= 0 && timer < timers::kSeriesTimerCount;
}

std::span<const std::string_view> frmCalculator::PrescalerEntries(int timer) const {
  if (const devices::DeviceTimer* own = Device_ != nullptr ? Device_->timer(timer) : nullptr) {
    return own->prescalers;
  }
  if (const TimerEntry* entry = timers::FindTimer(timer)) {
    return entry->prescalers;
  }
  return {};
}

void frmCalculator::FillPrescalerList(int timer) {
  cbPre.Clear();
  for (std::string_view ratio : PrescalerEntries(timer)) {
    cbPre.AddItem(std::string(ratio));
  }
}

void frmCalculator::ResetTimerInputs() {
  opMode[0].SetValue(true);
  cbPre.SetListIndex(0);
  cbPost.SetListIndex(0);
  sl1.SetValue(0);
  // The preload is already 0 here, so an adjustment box that unchecks cannot take it lower.
  chkTMR0.SetValue(0);
  chkPR2.SetValue(0);
  slTimeout.SetValue(0);
  txtOverhead.SetText("0");
  txtSearchInt.SetText("0");
}

void frmCalculator::cbPre_Click() {
  const int position = cbPre.ListIndex();
  const bool first = position == 0;
  lblOff1.SetVisible(first);
  PrescalerBypass_ = first ? 1 : 0;
  // On PIC16 the prescaler is shared with the watchdog timer, which loses it to any ratio.
  lblWDT.SetVisible(!first && opPIC16.Value());
  SetBackground(cbPre, txtPreBits, first);
  txtPreBits.SetText(timers::PrescalerBitsText(CurrentTimer_, position));
  Recalculate();
}

void frmCalculator::cbPost_Click() {
  const int position = cbPost.ListIndex();
  const bool first = position == 0;
  lblOff2.SetVisible(first);
  SetBackground(cbPost, txtPostBits, first);
  txtPostBits.SetText(timers::PostscalerBitsText(position));
  Recalculate();
}

}  // namespace tw::ui
