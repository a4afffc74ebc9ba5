#pragma once

// What must hold after every user action, whatever came before: the states the calculator's
// rules allow and nothing else. Each check has a short name; a failure carries the name and what
// was seen, so that a shrunk reproducer keeps failing for the same reason.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/Session.h"
#include "chip/ChipModel.h"
#include "core/Calculation.h"
#include "core/NumberFormat.h"
#include "core/Oscillator.h"
#include "core/Units.h"
#include "devices/Devices.h"
#include "output/LanguageTokens.h"
#include "output/Program.h"
#include "search/SearchLimits.h"
#include "tests/ui/RecordingShell.h"
#include "tickwright/BuildSettings.h"
#include "timers/ScalerBits.h"
#include "timers/TimerCatalogue.h"
#include "ui/LinkTarget.h"

namespace tw::reliability {

struct Violation {
  std::string invariant;
  std::string detail;
};

namespace detail {

inline bool ContainsNoCase(std::string_view text, std::string_view word) {
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < word.size() && same; ++k) {
      const char c = text[i + k];
      const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      same = lower == word[k];
    }
    if (same) {
      return true;
    }
  }
  return false;
}

inline bool AllDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

// What a digit pattern with grouping can give: an optional minus, the integer digits grouped by
// threes (or none at all when the pattern has no "0" left of the point), an optional point with
// decimals; or "---" for a result beyond the range of numbers. No exponent, no "nan" or "inf".
inline bool IsPatternText(std::string_view text) {
  if (text == "---") {
    return true;
  }
  if (!text.empty() && text.front() == '-') {
    text.remove_prefix(1);
    if (text.empty()) {
      return false;
    }
  }
  const std::size_t point = text.find('.');
  std::string_view integer = text.substr(0, point);
  if (point != std::string_view::npos) {
    const std::string_view decimals = text.substr(point + 1);
    if (decimals.empty() || !AllDigits(decimals)) {
      return false;
    }
  }
  if (integer.empty()) {
    return true;
  }
  const std::size_t firstComma = integer.find(',');
  const std::size_t head = firstComma == std::string_view::npos ? integer.size() : firstComma;
  if (head == 0 || head > 3 || !AllDigits(integer.substr(0, head))) {
    return false;
  }
  if (integer.size() > 1 && integer.front() == '0') {
    return false;  // the integer part carries no leading zero
  }
  for (std::size_t i = head; i < integer.size(); i += 4) {
    if (integer[i] != ',' || i + 4 > integer.size() || !AllDigits(integer.substr(i + 1, 3))) {
      return false;
    }
  }
  return true;
}

inline std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const unsigned char c : text.substr(0, 80)) {
    if (c < 0x20 || c == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > 80) {
    out += "...";
  }
  return out + "\"";
}

// The value of an upper-case hexadecimal text of at most four digits; -1 for anything else.
inline long HexValue(std::string_view text) {
  if (text.empty() || text.size() > 4) {
    return -1;
  }
  long value = 0;
  for (const char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) {
      return -1;
    }
    value = value * 16 + digit;
  }
  return value;
}

inline long DecimalValue(std::string_view text) {
  if (text.empty() || text.size() > 5 || !AllDigits(text)) {
    return -1;
  }
  return std::stol(std::string(text));
}

// Collects the first failed check.
class Checks {
 public:
  void Expect(bool holds, std::string_view invariant, const std::string& detail = {}) {
    if (!holds && !first_) {
      first_ = Violation{std::string(invariant), detail};
    }
  }
  // For checks whose detail costs something to build: only asked while nothing failed yet.
  bool Failed() const { return first_.has_value(); }
  std::optional<Violation> Result() { return std::move(first_); }

 private:
  std::optional<Violation> first_;
};

template <class Button>
int CountSelected(const std::vector<const Button*>& buttons, int& selected) {
  int count = 0;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i]->Value()) {
      ++count;
      selected = static_cast<int>(i);
    }
  }
  return count;
}

// Exactly one button of the group is selected and it alone is drawn bold.
inline void CheckGroup(Checks& checks, std::string_view group,
                       const std::vector<const ui::OptionButton*>& buttons) {
  int selected = -1;
  const int count = CountSelected(buttons, selected);
  checks.Expect(count == 1, "one-selected-" + std::string(group),
                std::to_string(count) + " selected");
  for (std::size_t i = 0; i < buttons.size() && count == 1; ++i) {
    checks.Expect(buttons[i]->Bold() == (static_cast<int>(i) == selected),
                  "bold-follows-selection-" + std::string(group), buttons[i]->Name());
  }
}

inline void CheckProgramFrame(Checks& checks, const ui::frmCalculator& form) {
  const ui::ProgramValues& values = form.Values();
  checks.Expect(values.homepage == build::kHomepage && values.productName == build::kProductName &&
                    values.copyright == build::kCopyright && values.lineBreak == "\r\n",
                "program-values-fixed");
  // The homepage link is the program's: it keeps its text and no user can type into it.
  checks.Expect(form.txtHyperlink.Text() == "Homepage" && form.txtHyperlink.Locked(),
                "homepage-link-fixed", Quoted(form.txtHyperlink.Text()));
}

inline void CheckSelection(Checks& checks, const ui::frmCalculator& form) {
  // Typing a frequency no preset has leaves none selected; otherwise the one selected is the one
  // drawn bold, and it is the preset whose text the box holds.
  for (std::size_t i = 0; i < form.opFreq.size(); ++i) {
    const ui::OptionButton& preset = form.opFreq[i];
    checks.Expect(preset.Bold() == preset.Value(), "bold-follows-selection-preset", preset.Name());
    checks.Expect(!preset.Value() || core::kOscillatorPresets[i].text == form.txtFreq.Text(),
                  "preset-shows-box", preset.Name() + " with " + Quoted(form.txtFreq.Text()));
  }
  CheckGroup(checks, "series", {&form.opPIC16, &form.opPIC18});
  CheckGroup(checks, "mode", {&form.opMode[0], &form.opMode[1]});
  std::vector<const ui::OptionButton*> timerButtons;
  for (std::size_t i = 0; i < form.opTmr.size(); ++i) {
    timerButtons.push_back(&form.opTmr[i]);
  }
  CheckGroup(checks, "timer", timerButtons);
  // Timer4..Timer6, their buttons and their tabs, are there only with a device that has them.
  for (std::size_t i = timers::kSeriesTimerCount; i < form.opTmr.size(); ++i) {
    const ui::OptionButton& button = form.opTmr[i];
    const bool offered = form.TimerOffered(static_cast<int>(i));
    checks.Expect(button.Visible() == offered && button.Enabled() == offered &&
                      form.Ts1.TabVisible(static_cast<int>(i) + 1) == offered &&
                      (offered || !button.Value()),
                  "timers-4-to-6-with-their-device", button.Name());
  }
  const int timer = form.CurrentTimer();
  checks.Expect(timer >= 0 && timer < timers::kTimerCount && form.TimerOffered(timer) &&
                    form.opTmr[static_cast<std::size_t>(timer)].Value(),
                "current-timer-selected", std::to_string(timer));
  checks.Expect(form.Values().CounterMode == (form.opMode[1].Value() ? 1 : 0),
                "counter-mode-selected", std::to_string(form.Values().CounterMode));

  int visible = 0;
  int shown = -1;
  for (std::size_t i = 0; i < form.txtTimer.size(); ++i) {
    if (form.txtTimer[i].Visible()) {
      ++visible;
      shown = static_cast<int>(i);
    }
  }
  checks.Expect(visible == 1, "one-listing-visible", std::to_string(visible) + " visible");
  checks.Expect(form.Ts1.Selected() == form.SelectedTimerTab() && shown == form.Ts1.Selected() - 1,
                "listing-of-selected-tab",
                "tab " + std::to_string(form.Ts1.Selected()) + ", box " + std::to_string(shown));
  checks.Expect(
      form.SelectedTimerTab() == timer + 1, "tab-of-selected-timer",
      "tab " + std::to_string(form.SelectedTimerTab()) + ", timer " + std::to_string(timer));
}

inline void CheckTimerSettings(Checks& checks, const ui::frmCalculator& form) {
  const int timer = form.CurrentTimer();
  const timers::TimerEntry* entry = timers::FindTimer(timer);
  checks.Expect(entry != nullptr, "timer-in-catalogue", std::to_string(timer));
  if (entry == nullptr) {
    return;
  }
  // A chosen device offers its own timers, in its own series, with its own prescaler lists.
  const devices::Device* device = form.CurrentDevice();
  const devices::DeviceTimer* own = device != nullptr ? device->timer(timer) : nullptr;
  if (device != nullptr) {
    checks.Expect(own != nullptr, "timer-of-device", std::string(device->name));
    checks.Expect(form.opPIC16.Value() == (device->series == devices::Series::Pic16),
                  "series-of-device", std::string(device->name));
    for (int i = 0; i < timers::kTimerCount; ++i) {
      checks.Expect(form.opTmr[static_cast<std::size_t>(i)].Enabled() == device->hasTimer(i),
                    "timers-of-device", std::string(device->name) + " Timer" + std::to_string(i));
    }
  }
  const std::span<const std::string_view> prescalers =
      own != nullptr ? own->prescalers : entry->prescalers;
  bool same = form.cbPre.ItemCount() == static_cast<int>(prescalers.size());
  for (int i = 0; same && i < form.cbPre.ItemCount(); ++i) {
    same = form.cbPre.Item(i) == prescalers[static_cast<std::size_t>(i)];
  }
  checks.Expect(same, "prescaler-list-of-timer", std::to_string(form.cbPre.ItemCount()) + " items");
  checks.Expect(form.cbPre.ListIndex() >= 0 && form.cbPre.ListIndex() < form.cbPre.ItemCount(),
                "prescaler-selected", std::to_string(form.cbPre.ListIndex()));
  checks.Expect(
      form.cbPost.ItemCount() == 16 && form.cbPost.ListIndex() >= 0 && form.cbPost.ListIndex() < 16,
      "postscaler-selected", std::to_string(form.cbPost.ListIndex()));
  checks.Expect(form.cbPost.Enabled() == entry->postscaler, "postscaler-of-timer");
  const int pre = form.cbPre.ListIndex();
  const int post = form.cbPost.ListIndex();
  const ui::BackColor preBack = pre == 0 ? ui::BackColor::Window : ui::BackColor::Yellow;
  const ui::BackColor postBack = post == 0 ? ui::BackColor::Window : ui::BackColor::Yellow;
  checks.Expect(form.txtPreBits.Text() == timers::PrescalerBitsText(timer, pre) &&
                    form.lblOff1.Visible() == (pre == 0) &&
                    form.PrescalerBypass() == (pre == 0 ? 1 : 0) && form.cbPre.Back() == preBack &&
                    form.txtPreBits.Back() == preBack,
                "prescaler-bits-shown", Quoted(form.txtPreBits.Text()));
  checks.Expect(form.txtPostBits.Text() == timers::PostscalerBitsText(post) &&
                    form.lblOff2.Visible() == (post == 0) && form.cbPost.Back() == postBack &&
                    form.txtPostBits.Back() == postBack,
                "postscaler-bits-shown", Quoted(form.txtPostBits.Text()));
  // On PIC16 the prescaler is the watchdog's as soon as a timer takes a ratio.
  checks.Expect(form.lblWDT.Visible() == (form.opPIC16.Value() && pre >= 1), "wdt-note-shown");
  checks.Expect(form.chkTMR0.Visible() == (entry->adjust == timers::AdjustBox::Tmr0) &&
                    form.chkPR2.Visible() == (entry->adjust == timers::AdjustBox::Pr2),
                "adjust-box-of-timer");
  // An adjustment belongs to its timer, and TMR0's needs the two counts it takes off.
  checks.Expect(!form.chkTMR0.Checked() || (timer == 0 && form.sl1.Value() >= 2),
                "tmr0-adjust-possible", "preload " + std::to_string(form.sl1.Value()));
  checks.Expect(!form.chkPR2.Checked() || entry->countsToMatch, "pr2-adjust-of-match-timer");
  checks.Expect(form.chkPR2.Caption() == timers::MatchAdjustCaption(timer) &&
                    form.lblNotePR2.Caption() == timers::MatchAdjustNote(timer),
                "match-adjust-names-its-timer", Quoted(form.chkPR2.Caption()));
  // Near the top of the range an unticked adjustment could not add its counts: it is disabled.
  const int preload = form.sl1.Value();
  checks.Expect(form.chkTMR0.Enabled() == !(timer == 0 && preload > 253 && !form.chkTMR0.Checked()),
                "tmr0-adjust-enabled", "preload " + std::to_string(preload));
  checks.Expect(
      form.chkPR2.Enabled() == !(entry->countsToMatch && preload > 254 && !form.chkPR2.Checked()),
      "pr2-adjust-enabled", "preload " + std::to_string(preload));
  // Only PIC18 has a 16-bit Timer0.
  checks.Expect(!(timer == 0 && form.Values().CounterMode == 1) || form.opPIC18.Value(),
                "timer0-16bit-on-pic18");
  if (entry->fosc == timers::FoscRule::ForcedOn) {
    checks.Expect(form.chkFosc.Checked() && !form.chkFosc.Enabled(), "fosc4-forced");
  } else {
    checks.Expect(form.chkFosc.Enabled(), "fosc4-free");
  }
  checks.Expect(form.frPreload.Caption() == timers::PreloadCaption(timer), "preload-caption",
                Quoted(form.frPreload.Caption()));
  checks.Expect(form.lblTicks2Int.Caption() == timers::CountsCaption(timer), "counts-caption",
                Quoted(form.lblTicks2Int.Caption()));
}

inline void CheckPreloadAndCycles(Checks& checks, const ui::frmCalculator& form) {
  const int preload = form.sl1.Value();
  const int max = form.sl1.Max();
  checks.Expect(max == static_cast<int>(core::RegisterRange(form.Values().CounterMode)) - 1 &&
                    form.sl1.TickFrequency() == (max == 255 ? 10 : 1000),
                "preload-range-of-mode", std::to_string(max));
  checks.Expect(preload >= 0 && preload <= max, "preload-in-range", std::to_string(preload));
  checks.Expect(form.txtRegVal.Text() == std::to_string(preload), "preload-shown",
                Quoted(form.txtRegVal.Text()) + " for " + std::to_string(preload));

  const int timeout = form.slTimeout.Value();
  checks.Expect(form.slTimeout.Max() == 15 && timeout >= 0 && timeout <= 15, "timeout-in-range",
                std::to_string(timeout));
  checks.Expect(form.txtTimeout.Text() == std::to_string(timeout), "timeout-shown",
                Quoted(form.txtTimeout.Text()) + " for " + std::to_string(timeout));

  const std::optional<double> overhead =
      form.txtOverhead.Text().empty() ? std::nullopt : core::ParseNumber(form.txtOverhead.Text());
  checks.Expect(overhead.has_value() && !(*overhead > 32767), "overhead-number",
                Quoted(form.txtOverhead.Text()));
  const bool adjusted =
      (overhead && *overhead > 0) || timeout > 0 || form.chkPR2.Checked() || form.chkTMR0.Checked();
  checks.Expect(form.lblAdjust.Visible() == adjusted, "value-adjusted-shown");

  // The Values frame shows the preload, byte by byte.
  const long high = HexValue(form.txtHexH.Text());
  const long low = HexValue(form.txtHexL.Text());
  checks.Expect(
      high >= 0 && low >= 0 && low < 256 && high * 256 + low == preload, "hex-shown",
      form.txtHexH.Text() + " " + form.txtHexL.Text() + " for " + std::to_string(preload));
  checks.Expect(
      DecimalValue(form.txtDecH.Text()) * 256 + DecimalValue(form.txtDecL.Text()) == preload &&
          DecimalValue(form.txtDecL.Text()) < 256,
      "dec-shown", form.txtDecH.Text() + " " + form.txtDecL.Text());
  std::string bits;
  for (const char c : form.txtBin.Text()) {
    if (c == '0' || c == '1') {
      bits += c;
    }
  }
  checks.Expect(form.txtBin.Text().starts_with('%') && !bits.empty() && bits.size() <= 16 &&
                    std::stol(bits, nullptr, 2) == preload,
                "bin-shown", Quoted(form.txtBin.Text()));
}

inline void CheckOscillator(Checks& checks, const ui::frmCalculator& form) {
  const std::string& text = form.txtFreq.Text();
  const std::optional<double> number = text.empty() ? std::nullopt : core::ParseNumber(text);
  checks.Expect(number.has_value() && *number != 0, "oscillator-box-number", Quoted(text));
  const double hz = form.OscillatorHz();
  checks.Expect(hz != 0 && !std::isnan(hz), "oscillator-not-zero", core::NumberText(hz));
  if (number && !checks.Failed()) {
    // The calculator works with the number the box shows, read as the box's rules read it.
    const core::OscillatorReading reading = core::ClassifyOscillator(*number);
    checks.Expect(reading.hz == hz, "oscillator-follows-box",
                  Quoted(text) + " gives " + core::NumberText(hz));
  }
  const std::string& unit = form.lblInputOSC.Caption();
  checks.Expect(unit == "Hz" || unit == "kHz" || unit == "MHz", "oscillator-unit", Quoted(unit));
}

inline void CheckUnits(Checks& checks, const ui::frmCalculator& form) {
  const ui::ProgramValues& values = form.Values();
  const std::string& time = form.btnInterrupt.Caption();
  checks.Expect(time == form.btnSearchInt.Caption() && time == form.lblMinTxt.Caption() &&
                    time == form.lblMaxTxt.Caption() &&
                    core::TimeUnitDivisor(time) == values.TimeDivisor && values.TimeDivisor != 0,
                "time-units-agree", Quoted(time));
  const std::string& frequency = form.btnHertz.Caption();
  checks.Expect(frequency == form.btnSearchHertz.Caption() &&
                    frequency == form.lblMinTxtFreq.Caption() &&
                    frequency == form.lblMaxTxtFreq.Caption() &&
                    core::FrequencyUnitDivisor(frequency) == values.FrequencyDivisor &&
                    values.FrequencyDivisor != 0,
                "frequency-units-agree", Quoted(frequency));
  const std::string& cycle = form.LabelCycle.Caption();
  checks.Expect(cycle == "ns" || cycle == core::kMicroSeconds, "cycle-unit", Quoted(cycle));
  checks.Expect(core::FrequencyUnitDivisor(form.LabelHz.Caption()) != 0 &&
                    core::FrequencyUnitDivisor(form.LabelHz2.Caption()) != 0,
                "clock-units");
  const int language = form.cbComment.ListIndex();
  checks.Expect(language >= 0 && language < static_cast<int>(output::kLanguages.size()),
                "language-selected");
  if (language >= 0 && language < static_cast<int>(output::kLanguages.size())) {
    const output::LanguageTokens& want =
        output::kLanguages[static_cast<std::size_t>(language)].tokens;
    const output::LanguageTokens& have = values.LanguageTokens;
    checks.Expect(want.CommentPrefix == have.CommentPrefix && want.AssignOp == have.AssignOp &&
                      want.StatementEnd == have.StatementEnd && want.BinPrefix == have.BinPrefix &&
                      want.HexPrefix == have.HexPrefix,
                  "language-tokens-of-list");
  }
}

inline void CheckResults(Checks& checks, const ui::frmCalculator& form) {
  for (const ui::Label* label :
       {&form.lblInterrupt, &form.lblHz, &form.lblCycle, &form.lblFreq, &form.lblClockFreq,
        &form.lblMin, &form.lblMax, &form.lblMinFreq, &form.lblMaxFreq}) {
    checks.Expect(IsPatternText(label->Caption()), "result-label-shape",
                  label->Name() + " shows " + Quoted(label->Caption()));
  }
  const std::string& counts = form.lblToInterrupt.Caption();
  checks.Expect(!counts.empty() && AllDigits(counts), "counts-shape", Quoted(counts));

  const core::CalculationResult& result = form.Result();
  const double period = result.InterruptPeriod;
  const double frequency = result.InterruptFrequency;
  if (std::isfinite(period) && std::isfinite(frequency) && period != 0 && frequency != 0) {
    // ns and Hz once the unit divisors are undone: one period is the reciprocal of one frequency.
    const double product =
        period * form.Values().TimeDivisor * 1e-9 * frequency * form.Values().FrequencyDivisor;
    checks.Expect(std::fabs(product - 1) <= 1e-9, "period-times-frequency",
                  core::NumberText(period) + " x " + core::NumberText(frequency));
  }
}

// The ratio N of a scaler entry "1:N"; 0 for anything else.
inline double EntryRatio(std::string_view entry) {
  if (!entry.starts_with("1:") || entry.size() < 3 || !AllDigits(entry.substr(2))) {
    return 0;
  }
  return core::ParseNumber(entry.substr(2)).value_or(0);
}

inline std::string_view PeriodPatternOf(std::string_view unit) {
  if (unit == "ns") {
    return "#,###,###,###";
  }
  if (unit == core::kMicroSeconds) {
    return "#,###,###,##0.00";
  }
  return "#,###,##0.00#####";
}

// The inputs as the controls show them, read afresh from the controls.
inline core::CalculatorInputs InputsShown(const ui::frmCalculator& form) {
  core::CalculatorInputs in;
  in.series = form.opPIC18.Value() ? core::Series::Pic18 : core::Series::Pic16;
  in.CurrentTimer = form.CurrentTimer();
  in.CounterMode = form.Values().CounterMode;
  in.OscillatorHz = form.OscillatorHz();
  in.FoscDiv4 = form.chkFosc.Checked();
  in.PrescalerRatio = EntryRatio(form.cbPre.Text());
  in.PostscalerRatio = form.cbPost.Enabled() ? EntryRatio(form.cbPost.Text()) : 1.0;
  in.Preload = form.sl1.Value();
  in.Tmr0Adjust = form.chkTMR0.Checked();
  in.Pr2Adjust = form.chkPR2.Checked();
  in.IsrTimeout = form.slTimeout.Value();
  in.IsrOverhead = core::ParseNumber(form.txtOverhead.Text()).value_or(0);
  // The device shown in the device list, looked up by its name.
  in.device = devices::FindDevice(form.cbDevice.Text());
  return in;
}

// The last recalculation decides what is shown: the results and every result label must be
// those of the inputs as the controls show them now, however deeply the handlers nested.
inline void CheckResultsFollowInputs(Checks& checks, const ui::frmCalculator& form) {
  const core::CalculatorInputs in = InputsShown(form);
  const double td = form.Values().TimeDivisor;
  const double fd = form.Values().FrequencyDivisor;
  core::CalculationResult want;
  core::ComputeClocks(in, want);
  const timers::TimerEntry* entry = timers::FindTimer(form.CurrentTimer());
  if (entry != nullptr && entry->countsToMatch) {
    core::ComputeMatchCounts(in, td, fd, want);
  } else {
    core::ComputeOverflowCounts(in, td, fd, want);
  }
  const core::CalculationResult& have = form.Result();
  const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  checks.Expect(
      same(have.TimerClockHz, want.TimerClockHz) && same(have.TickPeriodUs, want.TickPeriodUs) &&
          same(have.ScaledClockHz, want.ScaledClockHz) && same(have.TotalCount, want.TotalCount) &&
          same(have.InterruptPeriod, want.InterruptPeriod) &&
          same(have.InterruptFrequency, want.InterruptFrequency) &&
          have.CountsToInterrupt == want.CountsToInterrupt,
      "results-follow-inputs",
      "period " + core::NumberText(have.InterruptPeriod) + " for " +
          core::NumberText(want.InterruptPeriod) + ", counts " + core::NumberText(have.TotalCount) +
          " for " + core::NumberText(want.TotalCount));
  if (checks.Failed()) {
    return;
  }
  const auto shows = [&](const ui::Label& label, const std::string& text) {
    checks.Expect(label.Caption() == text, "labels-show-results",
                  label.Name() + " shows " + Quoted(label.Caption()) + " for " + Quoted(text));
  };
  // The period and frequency labels are given 15-digit number text and round that text.
  const auto given = [](double value) {
    return std::isfinite(value) ? core::NumberText(value) : std::string("---");
  };
  shows(form.lblInterrupt, core::FormatNumberText(given(have.InterruptPeriod),
                                                  PeriodPatternOf(form.btnInterrupt.Caption())));
  shows(form.lblHz, core::FormatNumberText(given(have.InterruptFrequency), "##,###,##0.00###"));
  shows(form.lblToInterrupt, std::to_string(have.CountsToInterrupt));
  const double hz = core::FrequencyUnitDivisor(form.LabelHz.Caption());
  shows(form.lblFreq, core::FormatPattern(have.TimerClockHz / hz, "##,##0"));
  const double hz2 = core::FrequencyUnitDivisor(form.LabelHz2.Caption());
  shows(form.lblClockFreq, core::FormatPattern(have.ScaledClockHz / hz2, "##,##0"));
  search::SearchLimits limits;
  const search::LimitInputs limitInputs{in.OscillatorHz,
                                        in.FoscDiv4,
                                        form.cbPre.ItemCount(),
                                        core::RegisterRange(in.CounterMode),
                                        form.sl1.Max(),
                                        have.TimerClockHz,
                                        entry != nullptr && entry->countsToMatch};
  search::ComputeLowerLimits(limitInputs, limits);
  search::ComputeUpperLimits(limitInputs, limits);
  const search::SearchLimits& shown = form.Limits();
  checks.Expect(same(shown.minPeriodNs, limits.minPeriodNs) &&
                    same(shown.maxPeriodNs, limits.maxPeriodNs) &&
                    same(shown.fullRangePeriodNs, limits.fullRangePeriodNs) &&
                    same(shown.minFrequencyHz, limits.minFrequencyHz) &&
                    same(shown.maxFrequencyHz, limits.maxFrequencyHz),
                "limits-follow-inputs");
  const std::string& timeUnit = form.btnInterrupt.Caption();
  const std::string_view limitPattern = timeUnit == "ns"                  ? "#,###,###,##0"
                                        : timeUnit == core::kMicroSeconds ? "#,###,###,##0.00"
                                                                          : "#,###,##0.00###";
  shows(form.lblMin, core::FormatPattern(limits.minPeriodNs / td, limitPattern));
  shows(form.lblMax, core::FormatPattern(limits.maxPeriodNs / td, limitPattern));
  const std::string_view frequencyPattern = fd == 1 ? "##,##0.00" : "#,###,###,##0.00";
  shows(form.lblMinFreq, core::FormatPattern(limits.minFrequencyHz / fd, frequencyPattern));
  shows(form.lblMaxFreq, core::FormatPattern(limits.maxFrequencyHz / fd, frequencyPattern));

  if (form.LabelCycle.Caption() == core::kMicroSeconds) {
    shows(form.lblCycle, core::FormatPattern(have.TickPeriodUs, "##,##0.00"));
  } else {
    // The unit click writes nanoseconds with "##,###", the recalculation with "##,##0": they
    // differ only in showing a zero.
    const std::string zero = core::FormatPattern(have.TickPeriodUs * 1000, "##,##0");
    const std::string blank = core::FormatPattern(have.TickPeriodUs * 1000, "##,###");
    checks.Expect(form.lblCycle.Caption() == zero || form.lblCycle.Caption() == blank,
                  "labels-show-results", "lblCycle shows " + Quoted(form.lblCycle.Caption()));
  }
}

// The chip line: figures that are numbers or nothing, a cause for every difference, and the
// figures of the inputs as the controls show them now.
inline void CheckChip(Checks& checks, const ui::frmCalculator& form) {
  const chip::ChipResult& have = form.Chip();
  checks.Expect(!have.cycles || *have.cycles > 0, "chip-cycles-positive",
                std::to_string(have.cycles.value_or(0)));
  checks.Expect(!have.periodNs || (std::isfinite(*have.periodNs) && *have.periodNs > 0),
                "chip-period-finite", core::NumberText(have.periodNs.value_or(0)));
  checks.Expect(!have.errorPercent || std::isfinite(*have.errorPercent), "chip-error-finite",
                core::NumberText(have.errorPercent.value_or(0)));
  // Only an external clock, or a device's system clock (a two-bit select at 01, four counts per
  // cycle), gives a period without cycles.
  checks.Expect(have.cycles || !have.periodNs || have.clock == chip::Clock::External ||
                    have.clock == chip::Clock::Fosc,
                "chip-period-without-cycles", std::string(chip::ClockName(have.clock)));
  // Whatever keeps the chip from the shown period is named.
  // (Cycles without a period are an oscillator whose period no double holds, the chip's as the
  // window's.)
  const bool differs =
      (!have.periodNs && !have.cycles) || (have.errorPercent && *have.errorPercent != 0) ||
      (have.periodNs && !have.errorPercent && *have.periodNs != have.shownPeriodNs);
  checks.Expect(!differs || !have.causes.empty(), "chip-difference-has-cause",
                "period " + core::NumberText(have.periodNs.value_or(-1)) + " for " +
                    core::NumberText(have.shownPeriodNs));
  checks.Expect(have.causes.empty() == (have.text == "the chip runs as shown"),
                "chip-text-of-causes", Quoted(have.text));
  if (checks.Failed()) {
    return;
  }

  // The last recalculation decides what the chip line shows, as for the window's own results.
  const core::CalculatorInputs in = InputsShown(form);
  const chip::ChipResult want = chip::ModelChip(in);
  const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  checks.Expect(have.device == want.device && have.clock == want.clock &&
                    have.interrupts == want.interrupts && have.cycles == want.cycles &&
                    have.periodNs == want.periodNs &&
                    same(have.shownPeriodNs, want.shownPeriodNs) &&
                    have.errorPercent.has_value() == want.errorPercent.has_value() &&
                    have.Codes() == want.Codes() && have.text == want.text,
                "chip-follows-inputs",
                "cycles " + std::to_string(have.cycles.value_or(-1)) + " for " +
                    std::to_string(want.cycles.value_or(-1)) + ", " + Quoted(have.text) + " for " +
                    Quoted(want.text));
  const std::string shown =
      have.periodNs ? core::FormatPattern(*have.periodNs / form.Values().TimeDivisor,
                                          PeriodPatternOf(form.btnInterrupt.Caption()))
      : have.cycles ? std::string("---")
                    : std::string(have.interrupts ? "interrupts lost" : "no interrupt");
  // With a wanted figure and a period on the chip, the line gives the reasons and how far the
  // chip is from the wanted figure; otherwise the chip's words.
  const std::string wanted = form.WantedText();
  const bool aimed = have.periodNs.has_value() && !wanted.empty();
  const std::string& causes = form.lblChipCauses.Caption();
  checks.Expect(
      form.lblChipPeriod.Caption() == shown &&
          form.lblChipUnit.Visible() == have.periodNs.has_value() &&
          form.lblChipUnit.Caption() == form.btnInterrupt.Caption() &&
          (aimed ? causes.starts_with(have.reasons + "; the chip ") &&
                       causes.find("the wanted " + wanted) != std::string::npos
                 : causes == have.text),
      "chip-line-shows-chip",
      Quoted(form.lblChipPeriod.Caption()) + " for " + Quoted(shown) + ", " + Quoted(causes));
  // The mend button offers the mend of one of the causes, or with a wanted figure a setting.
  bool offered = !form.cmdChipRemedy.Visible();
  for (const chip::Cause& cause : have.causes) {
    offered =
        offered || (!aimed && cause.remedy && cause.remedy->label == form.cmdChipRemedy.Caption());
  }
  offered = offered || (aimed && form.cmdChipRemedy.Caption().starts_with("Use "));
  checks.Expect(offered, "chip-remedy-of-a-cause", Quoted(form.cmdChipRemedy.Caption()));
  // The program the chip line reckons with is the program of the inputs shown.
  for (const output::ProgramLanguage language :
       {output::ProgramLanguage::Assembler, output::ProgramLanguage::Xc8}) {
    checks.Expect(form.ProgramText(language) == output::BuildProgram(in, language),
                  "program-of-shown-inputs",
                  language == output::ProgramLanguage::Assembler ? "asm" : "xc8");
  }
}

inline void CheckSearchBoxes(Checks& checks, const ui::frmCalculator& form) {
  for (const ui::TextBox* box : {&form.txtSearchInt, &form.txtSearchFreq}) {
    checks.Expect(!box->Text().empty() && core::IsNumericOrEmpty(box->Text()), "search-box-number",
                  box->Name() + " holds " + Quoted(box->Text()));
  }
  checks.Expect(form.txtSearchInt.Text() == "0" || form.txtSearchFreq.Text() == "0",
                "search-boxes-exclusive");
}

inline void CheckMessages(Checks& checks, const ui::RecordingMessageBox& messages) {
  for (const ui::RecordingMessageBox::Shown& shown : messages.shown) {
    checks.Expect(shown.title == build::kProductName, "message-title", Quoted(shown.title));
    const bool question = shown.icon == ui::MessageIcon::Question;
    checks.Expect(question == (shown.buttons == ui::MessageButtons::OkCancel),
                  "message-buttons-of-icon", Quoted(shown.text));
    checks.Expect(!shown.text.empty() && !ContainsNoCase(shown.text, "nan") &&
                      !ContainsNoCase(shown.text, "inf"),
                  "message-text", Quoted(shown.text));
    // The minimum a message offers is one the user can type back into the box.
    constexpr std::string_view kUseMin = "Use min. ";
    if (const std::size_t at = shown.text.find(kUseMin); at != std::string::npos) {
      const std::string_view rest = std::string_view(shown.text).substr(at + kUseMin.size());
      const std::optional<double> minimum = core::ParseNumber(rest.substr(0, rest.find(' ')));
      checks.Expect(minimum && std::isfinite(*minimum), "message-minimum-a-number",
                    Quoted(shown.text));
    }
  }
}

// Only targets the program set itself ever reach the desktop shell: the links are built from the
// build's settings, whatever was typed, and the link code hands exactly those over.
inline void CheckLinkTargets(Checks& checks, const ui::frmCalculator& form) {
  ui::testing::RecordingShell shell;
  ui::OpenLinkTarget(shell, form.Values().homepage);
  ui::OpenLinkTarget(shell, std::string("mailto:") + build::kMail);
  const std::string homepage = ui::ClassifyLinkTag(build::kHomepage).target;
  checks.Expect(shell.calls.size() == 2 && shell.calls[0] == "web:" + homepage &&
                    shell.calls[1] == std::string("mail:mailto:") + build::kMail,
                "shell-gets-program-targets-only",
                shell.calls.empty() ? std::string() : Quoted(shell.calls.front()));
}

}  // namespace detail

// Every invariant of the window after a user action. The listing check rebuilds the listings,
// which must change nothing. The runners forget the recorded messages once checked.
inline std::optional<Violation> CheckInvariants(cli::Session& session) {
  detail::Checks checks;
  ui::frmCalculator& form = session.Form();
  detail::CheckProgramFrame(checks, form);
  detail::CheckOscillator(checks, form);
  detail::CheckSelection(checks, form);
  detail::CheckTimerSettings(checks, form);
  detail::CheckPreloadAndCycles(checks, form);
  detail::CheckUnits(checks, form);
  detail::CheckResults(checks, form);
  if (!checks.Failed()) {
    detail::CheckResultsFollowInputs(checks, form);
  }
  // The chip line aims at the wanted figure of the search boxes: a box gone wrong is named first.
  detail::CheckSearchBoxes(checks, form);
  if (!checks.Failed()) {
    detail::CheckChip(checks, form);
  }
  detail::CheckMessages(checks, session.Messages());

  if (!checks.Failed()) {
    std::vector<std::string> before;
    for (std::size_t i = 0; i < form.txtTimer.size(); ++i) {
      before.push_back(form.txtTimer[i].Text());
    }
    form.TextOutput();
    for (std::size_t i = 0; i < form.txtTimer.size(); ++i) {
      checks.Expect(form.txtTimer[i].Text() == before[i], "listing-rebuilt",
                    form.txtTimer[i].Name());
    }
    checks.Expect(form.opPIC16.Value() == (form.txtTimer[3].Text() == "NOT AVAILABLE"),
                  "timer3-listing-on-pic18-only");
  }
  return checks.Result();
}

// The shell check costs a little more and can only fail if the program values change, so runs
// call it once at the end of a sequence.
inline std::optional<Violation> CheckLinkTargets(const cli::Session& session) {
  detail::Checks checks;
  detail::CheckLinkTargets(checks, session.Form());
  return checks.Result();
}

}  // namespace tw::reliability
