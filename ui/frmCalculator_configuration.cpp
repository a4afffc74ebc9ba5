#include <cstdio>

#include "config/Configuration.h"
#include "config/TextFile.h"
#include "core/ShownText.h"
#include "timers/TimerCatalogue.h"
#include "timers/TimerSettingsMemory.h"
#include "ui/frmCalculator.h"

namespace tw::ui {

namespace {

using config::Configuration;
using config::RememberedTimer;
using timers::SettingSlot;

// A configuration is a few kilobytes; a file many times larger is something else.
constexpr std::size_t kMaxFileSize = 1 << 20;

// A unit cycle has at most four steps; the clock fall-back can hold a label at "Hz" for ever.
constexpr int kMaxUnitClicks = 8;

template <class C>
void ClickUntilShown(C& unit, const std::string& caption) {
  for (int clicks = 0; unit.Caption() != caption && clicks < kMaxUnitClicks; ++clicks) {
    unit.UserClick();
  }
}

void SetCheck(CheckBox& box, bool checked) {
  if (box.Checked() != checked) {
    box.UserClick();
  }
}

void Choose(ComboBox& list, const std::string& entry) {
  const int index = list.Find(entry);
  if (index >= 0 && list.Usable()) {
    list.UserSelect(index);
  }
}

void Type(TextBox& box, const std::string& text) {
  if (box.Text() != text && box.Usable() && !box.Locked()) {
    box.UserFocus();
    box.UserEdit(text);
  }
}

std::string EntryAt(std::span<const std::string_view> entries, long position) {
  if (position < 0 || position >= static_cast<long>(entries.size())) {
    return {};
  }
  return std::string(entries[static_cast<std::size_t>(position)]);
}

// What a timer's record holds, read from what the window shows for it.
RememberedTimer ShownAsRecord(const Configuration& shown) {
  RememberedTimer record;
  record.mode = shown.mode;
  record.prescaler = shown.prescaler;
  record.postscaler = shown.postscaler;
  record.isrTimeout = shown.isrTimeout;
  record.isrOverhead = shown.isrOverhead;
  record.tmr0Adjust = shown.tmr0Adjust;
  record.pr2Adjust = shown.pr2Adjust;
  record.preload = shown.preload;
  record.fosc4 = shown.fosc4;
  return record;
}

}  // namespace

Configuration frmCalculator::CaptureConfiguration() const {
  Configuration c;
  c.device = cbDevice.Text();
  c.oscillator = txtFreq.Text();
  c.fosc4 = chkFosc.Checked();
  c.series = opPIC18.Value() ? 18 : 16;
  c.timer = CurrentTimer_;
  c.mode = values_.CounterMode == 1 ? 16 : 8;
  c.prescaler = cbPre.Text();
  c.postscaler = cbPost.Text();
  c.preload = sl1.Value();
  c.tmr0Adjust = chkTMR0.Checked();
  c.pr2Adjust = chkPR2.Checked();
  c.isrTimeout = txtTimeout.Text();
  c.isrOverhead = txtOverhead.Text();
  c.units = {lblInputOSC.Caption(), LabelHz2.Caption(),     LabelHz.Caption(),
             LabelCycle.Caption(),  btnInterrupt.Caption(), btnHertz.Caption()};
  c.language = cbComment.Text();
  c.wantedPeriod = txtSearchInt.Text();
  c.wantedFrequency = txtSearchFreq.Text();
  c.useScalerValues = chkUseScaler.Checked();
  c.rankByChip = chkRankByChip.Checked();
  for (int timer = 0; timer < timers::kTimerCount; ++timer) {
    // Timer4..Timer6 are written only for a device that has them: a file for "Any" or for
    // another device stays as it always was.
    const bool written = timer < timers::kSeriesTimerCount || TimerOffered(timer);
    if (timer != CurrentTimer_ && written) {
      c.otherTimers[static_cast<std::size_t>(timer)] = RememberedSettings(timer);
    }
  }
  return c;
}

RememberedTimer frmCalculator::RememberedSettings(int timer) const {
  RememberedTimer record;
  for (SettingSlot slot : timers::RecordLayout(timer)) {
    const long number = memory_.Number(timer, slot);
    switch (slot) {
      case SettingSlot::CounterMode:
        record.mode = number == 1 ? 16 : 8;
        break;
      case SettingSlot::PrescalerPosition:
        record.prescaler = EntryAt(PrescalerEntries(timer), number);
        break;
      case SettingSlot::PostscalerPosition:
        record.postscaler = EntryAt(timers::kPostscalerRatios, number);
        break;
      case SettingSlot::TimeoutText:
        record.isrTimeout = memory_.Text(timer, slot);
        break;
      case SettingSlot::OverheadText:
        record.isrOverhead = memory_.Text(timer, slot);
        break;
      case SettingSlot::Tmr0Adjust:
        record.tmr0Adjust = number == 1;
        break;
      case SettingSlot::Pr2Adjust:
        record.pr2Adjust = number == 1;
        break;
      case SettingSlot::Preload:
        record.preload = number;
        break;
      case SettingSlot::FoscDiv4:
        record.fosc4 = number == 1;
        break;
    }
  }
  return record;
}

void frmCalculator::RememberSettings(int timer, const RememberedTimer& record) {
  // An entry the list does not have becomes none (-1), which reads back as no entry at all.
  const auto position = [](std::span<const std::string_view> entries, const std::string& text) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i] == text) {
        return static_cast<long>(i);
      }
    }
    return -1L;
  };
  for (SettingSlot slot : timers::RecordLayout(timer)) {
    switch (slot) {
      case SettingSlot::CounterMode:
        memory_.Write(timer, slot, record.mode == 16 ? 1L : 0L);
        break;
      case SettingSlot::PrescalerPosition:
        memory_.Write(timer, slot, position(PrescalerEntries(timer), record.prescaler));
        break;
      case SettingSlot::PostscalerPosition:
        memory_.Write(timer, slot, position(timers::kPostscalerRatios, record.postscaler));
        break;
      case SettingSlot::TimeoutText:
        memory_.Write(timer, slot, record.isrTimeout);
        break;
      case SettingSlot::OverheadText:
        memory_.Write(timer, slot, record.isrOverhead);
        break;
      case SettingSlot::Tmr0Adjust:
        memory_.Write(timer, slot, record.tmr0Adjust ? 1L : 0L);
        break;
      case SettingSlot::Pr2Adjust:
        memory_.Write(timer, slot, record.pr2Adjust ? 1L : 0L);
        break;
      case SettingSlot::Preload:
        memory_.Write(timer, slot, record.preload);
        break;
      case SettingSlot::FoscDiv4:
        memory_.Write(timer, slot, record.fosc4 ? 1L : 0L);
        break;
    }
  }
}

void frmCalculator::PerformConfiguration(const Configuration& c) {
  // From the defaults, as "Reset values" leaves the window; every later step is a user's click
  // or edit, in an order no cascade undoes: the timer selection resets the timer's inputs and
  // the wanted period, the counter mode resets the preload, the series button can force 8 bits,
  // an adjustment box moves the preload, and the period and frequency units convert the search
  // boxes.
  SetDefaults();
  Recalculate();
  // The device first: it decides which timers there are and what their lists hold.
  if (cbDevice.Text() != c.device) {
    Choose(cbDevice, c.device);
  }
  Type(txtFreq, c.oscillator);
  if (c.timer >= 0 && static_cast<std::size_t>(c.timer) < opTmr.size() && c.timer != 0) {
    opTmr[static_cast<std::size_t>(c.timer)].UserClick();
  }

  // The counter mode before the series: 8 bits selects PIC16, and PIC16 forces 8 bits, which is
  // the only way to 8 bits on a timer whose mode buttons are disabled.
  const int wantedMode = c.mode == 16 ? 1 : 0;
  if (values_.CounterMode != wantedMode) {
    OptionButton& mode = opMode[static_cast<std::size_t>(wantedMode)];
    if (mode.Usable()) {
      mode.UserClick();
    } else if (wantedMode == 0) {
      opPIC16.UserClick();
    }
  }
  OptionButton& series = c.series == 18 ? opPIC18 : opPIC16;
  if (!series.Value()) {
    series.UserClick();
  }

  Choose(cbPre, c.prescaler);
  if (cbPost.Text() != c.postscaler) {
    Choose(cbPost, c.postscaler);
  }
  Type(txtTimeout, c.isrTimeout);
  Type(txtOverhead, c.isrOverhead);
  SetCheck(chkTMR0, c.tmr0Adjust);
  SetCheck(chkPR2, c.pr2Adjust);
  if (sl1.Value() != c.preload) {
    sl1.UserMove(static_cast<int>(c.preload));
  }
  SetCheck(chkFosc, c.fosc4);

  // The oscillator unit writes its caption into the clock unit, which comes after it.
  ClickUntilShown(lblInputOSC, c.units.oscillator);
  ClickUntilShown(LabelHz2, c.units.clock);
  ClickUntilShown(LabelHz, c.units.timerClock);
  ClickUntilShown(LabelCycle, c.units.cycle);
  ClickUntilShown(btnInterrupt, c.units.period);
  ClickUntilShown(btnHertz, c.units.frequency);
  Choose(cbComment, c.language);
  SetCheck(chkUseScaler, c.useScalerValues);
  SetCheck(chkRankByChip, c.rankByChip);
  // The two boxes are exclusive: the one that holds "0" first, so the other one's text stays.
  const bool periodFirst = c.wantedPeriod == "0";
  Type(periodFirst ? txtSearchInt : txtSearchFreq,
       periodFirst ? c.wantedPeriod : c.wantedFrequency);
  Type(periodFirst ? txtSearchFreq : txtSearchInt,
       periodFirst ? c.wantedFrequency : c.wantedPeriod);

  // What the other timers remember comes back when they are selected, through their records.
  for (int timer = 0; timer < timers::kTimerCount; ++timer) {
    if (const std::optional<RememberedTimer>& record =
            c.otherTimers[static_cast<std::size_t>(timer)];
        record && timer != CurrentTimer_) {
      RememberSettings(timer, *record);
    }
  }
}

std::string frmCalculator::ApplyConfiguration(const Configuration& configuration) {
  // Tried first on a window of its own, so that a configuration this window cannot take leaves
  // it untouched: every input must come out as the file has it, and each other timer, selected
  // there, must show what the file says it remembers.
  ProgramValues startValues = values_;
  startValues.TimeDivisor = 1;
  startValues.FrequencyDivisor = 1;
  startValues.CounterMode = 0;
  startValues.LanguageTokens = output::kLanguages[0].tokens;
  RecordingMessageBox silent;
  frmCalculator trial(startValues, silent, nullptr);
  trial.Form_Load();
  trial.PerformConfiguration(configuration);
  config::Configuration shown = trial.CaptureConfiguration();
  // A file may lack the records of Timer4..Timer6 (one written before they were offered): those
  // timers then remember what a fresh window does.
  for (std::size_t timer = timers::kSeriesTimerCount; timer < shown.otherTimers.size(); ++timer) {
    if (!configuration.otherTimers[timer]) {
      shown.otherTimers[timer].reset();
    }
  }
  if (std::string difference = config::FirstDifference(configuration, shown); !difference.empty()) {
    return "the window cannot take " + difference;
  }
  for (int timer = 0; timer < timers::kTimerCount; ++timer) {
    const std::optional<RememberedTimer>& record =
        configuration.otherTimers[static_cast<std::size_t>(timer)];
    if (!record) {
      continue;
    }
    // A timer the device lacks cannot be selected; its record must at least read back.
    OptionButton& button = trial.opTmr[static_cast<std::size_t>(timer)];
    const bool selectable = button.Usable();
    if (selectable) {
      button.UserClick();
    }
    const RememberedTimer shown =
        selectable ? ShownAsRecord(trial.CaptureConfiguration()) : trial.RememberedSettings(timer);
    if (std::string difference = config::FirstDifference(timer, *record, shown);
        !difference.empty()) {
      return "the window cannot take " + difference;
    }
  }
  PerformConfiguration(configuration);
  return {};
}

// ---- the window's file commands ----

void frmCalculator::ShowFileProblem(std::string_view verb, const std::string& path,
                                    const std::string& problem) {
  Message("Cannot " + std::string(verb) + " " + core::ShownQuoted(config::FileName(path)) + ": " +
              problem + ".",
          MessageIcon::Critical);
}

std::string frmCalculator::LoadConfigurationFile(const std::string& path) {
  const config::FileText file = config::ReadTextFile(path, kMaxFileSize);
  if (!file.text) {
    return file.problem;
  }
  const config::ReadResult read = config::ReadConfiguration(*file.text);
  if (!read.configuration) {
    return read.problem;
  }
  return ApplyConfiguration(*read.configuration);
}

std::string frmCalculator::WriteConfigurationFile(const std::string& path) const {
  return config::WriteTextFile(path, config::WriteConfiguration(CaptureConfiguration()));
}

bool frmCalculator::OpenConfigurationFile(const std::string& path) {
  if (std::string problem = LoadConfigurationFile(path); !problem.empty()) {
    ShowFileProblem("open", path, problem);
    return false;
  }
  keptInputs_ = CaptureConfiguration();
  SetConfigurationPath(path);
  return true;
}

bool frmCalculator::OpenDroppedFile(const std::string& path) {
  return ConfirmReplacingInputs() && OpenConfigurationFile(path);
}

bool frmCalculator::InputsChanged() const {
  return CaptureConfiguration() != keptInputs_;
}

bool frmCalculator::ConfirmReplacingInputs() {
  if (!InputsChanged()) {
    return true;
  }
  const std::string question =
      configurationPath_.empty()
          ? std::string("Save the changed inputs before opening another file?")
          : "Save the changes to " + core::ShownQuoted(config::FileName(configurationPath_)) +
                " before opening another file?";
  switch (Message(question, MessageIcon::Question, MessageButtons::SaveDiscardCancel)) {
    case MessageAnswer::Save:
      // A save that is cancelled or fails keeps the inputs, and the file is not opened.
      FileSave_Click();
      return !InputsChanged();
    case MessageAnswer::Discard:
      return true;
    case MessageAnswer::Ok:
    case MessageAnswer::Cancel:
      break;
  }
  return false;
}

bool frmCalculator::SaveConfigurationFile(const std::string& path) {
  if (std::string problem = WriteConfigurationFile(path); !problem.empty()) {
    ShowFileProblem("save", path, problem);
    return false;
  }
  keptInputs_ = CaptureConfiguration();
  SetConfigurationPath(path);
  return true;
}

void frmCalculator::FileOpen_Click() {
  if (dialogs_ == nullptr || !ConfirmReplacingInputs()) {
    return;
  }
  if (const std::optional<std::string> path =
          dialogs_->AskFileName(DialogHost::FileQuestion::OpenConfiguration, configurationPath_)) {
    OpenConfigurationFile(*path);
  }
}

void frmCalculator::FileSave_Click() {
  if (configurationPath_.empty()) {
    FileSaveAs_Click();
    return;
  }
  SaveConfigurationFile(configurationPath_);
}

void frmCalculator::FileSaveAs_Click() {
  if (dialogs_ == nullptr) {
    return;
  }
  if (const std::optional<std::string> path =
          dialogs_->AskFileName(DialogHost::FileQuestion::SaveConfiguration, configurationPath_)) {
    SaveConfigurationFile(*path);
  }
}

void frmCalculator::SaveListing(std::size_t box, bool crlf, FileDialogService& files) {
  if (box >= txtTimer.size()) {
    return;
  }
  const std::optional<std::string> path =
      files.AskSaveFileName("Save the listing", "timer" + std::to_string(box) + ".txt",
                            "Text files (*.txt);;All files (*)");
  if (!path) {
    return;
  }
  const std::string text = config::WithLineEnds(txtTimer[box].Text(), crlf);
  if (std::string problem = config::WriteTextFile(*path, text); !problem.empty()) {
    ShowFileProblem("save", *path, problem);
  }
}

void frmCalculator::SetConfigurationPath(const std::string& path) {
  configurationPath_ = path;
  // The title keeps its own caption behind the file's name.
  caption_ = config::FileName(path) + " - " + baseCaption_;
  if (OnCaptionChanged) {
    OnCaptionChanged();
  }
}

}  // namespace tw::ui
