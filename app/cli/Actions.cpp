#include "app/cli/Actions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

#include "core/Units.h"
#include "devices/Devices.h"

namespace tw::cli {

namespace {

using ui::CheckBox;
using ui::ComboBox;
using ui::CommandButton;
using ui::Control;
using ui::frmCalculator;
using ui::Label;
using ui::OptionButton;
using ui::Slider;
using ui::TextBox;

// A unit label that never reaches the unit asked for (the clock fall-back holds "Clock
// Frequency" at "Hz") must not keep the driver clicking for ever; every unit cycle is shorter.
constexpr int kMaxUnitClicks = 8;

// ---- arguments ----

// An integer with an optional sign; values beyond the range of any control saturate, since
// every integer argument is either range-checked or clamped afterwards.
std::optional<long long> ParseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  constexpr long long kSaturated = 1000000000000LL;
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range || value > kSaturated) {
    value = kSaturated;
  }
  return negative ? -value : value;
}

std::optional<bool> ParseSwitch(std::string_view text) {
  if (text == "on") {
    return true;
  }
  if (text == "off") {
    return false;
  }
  return std::nullopt;
}

// One way of writing a unit on the command line and the caption the program shows for it.
struct UnitSpelling {
  std::string_view written;
  std::string_view shown;
};

// The letter u, the micro sign and the Greek mu all mean micro; the program shows the micro sign.
constexpr std::array<UnitSpelling, 6> kTimeUnits = {{
    {"ns", "ns"},
    {"us", core::kMicroSeconds},
    {"\xC2\xB5s", core::kMicroSeconds},
    {"\xCE\xBCs", core::kMicroSeconds},
    {"ms", "ms"},
    {"s", "s"},
}};
constexpr std::array<UnitSpelling, 3> kFrequencyUnits = {{
    {"Hz", "Hz"},
    {"kHz", "kHz"},
    {"MHz", "MHz"},
}};

std::string_view ShownUnit(std::span<const UnitSpelling> units, std::string_view written) {
  for (const UnitSpelling& unit : units) {
    if (unit.written == written) {
      return unit.shown;
    }
  }
  return {};
}

struct ValueWithUnit {
  std::string_view text;
  std::string_view unit;  // as shown; empty when none was appended
};

// The longest unit name that ends the argument is its unit ("ms" before "s", "kHz" before "Hz").
ValueWithUnit SplitUnitSuffix(std::span<const UnitSpelling> units, std::string_view argument) {
  ValueWithUnit best{argument, {}};
  std::size_t bestLength = 0;
  for (const UnitSpelling& unit : units) {
    if (unit.written.size() > bestLength && argument.ends_with(unit.written)) {
      bestLength = unit.written.size();
      best = {argument.substr(0, argument.size() - unit.written.size()), unit.shown};
    }
  }
  return best;
}

// ---- the user's hand on the controls ----

template <class C>
std::string Described(const C& control) {
  std::string text = control.Name();
  if constexpr (requires { control.Caption(); }) {
    if (!control.Caption().empty()) {
      text += " \"";
      text += control.Caption();
      text += '"';
    }
  }
  return text;
}

// Why the user cannot act on a control ("" when they can): a hidden or disabled control takes
// no click, no edit and no move.
template <class C>
std::string Unusable(const C& control, std::string_view verb) {
  if (control.Usable()) {
    return {};
  }
  return "cannot " + std::string(verb) + " " + Described(control) + ": it is " +
         (control.Visible() ? "disabled" : "hidden");
}

std::string Click(OptionButton& button) {
  if (std::string why = Unusable(button, "click"); !why.empty()) {
    return why;
  }
  button.UserClick();
  return {};
}

std::string Click(const CommandButton& button) {
  if (std::string why = Unusable(button, "click"); !why.empty()) {
    return why;
  }
  button.UserClick();
  return {};
}

// Clicks the box only when its state differs from the one asked for, so a box that needs no
// click may be hidden or disabled.
std::string SetCheck(CheckBox& box, std::string_view argument) {
  const std::optional<bool> wanted = ParseSwitch(argument);
  if (!wanted) {
    return "expected on or off";
  }
  if (box.Checked() == *wanted) {
    return {};
  }
  if (std::string why = Unusable(box, "click"); !why.empty()) {
    return why;
  }
  box.UserClick();
  return {};
}

// Selects the box and pastes over its whole text, as a user replaces a value. A text the box
// does not keep as typed is noted as a correction.
std::string Edit(Session& session, TextBox& box, std::string_view text) {
  if (std::string why = Unusable(box, "edit"); !why.empty()) {
    return why;
  }
  if (box.Locked()) {
    return "cannot edit " + box.Name() + ": it is read-only";
  }
  box.UserFocus();
  box.UserEdit(text);
  if (box.Text() != text) {
    session.Corrections().push_back({box.Name(), box.Text()});
  }
  return {};
}

std::string Choose(ComboBox& list, std::string_view entry, std::string_view listName) {
  if (std::string why = Unusable(list, "choose from"); !why.empty()) {
    return why;
  }
  const int index = list.Find(entry);
  if (index < 0) {
    std::string why = "no such entry in the " + std::string(listName) + " list (";
    for (int i = 0; i < list.ItemCount(); ++i) {
      if (i > 0) {
        why += ' ';
      }
      why += list.Item(i);
    }
    return why + ")";
  }
  list.UserSelect(index);
  return {};
}

std::string Move(Slider& slider, std::string_view argument) {
  const std::optional<long long> position = ParseInteger(argument);
  if (!position) {
    return "expected a whole number";
  }
  if (std::string why = Unusable(slider, "move"); !why.empty()) {
    return why;
  }
  // A drag past the end of the track stops at the end.
  slider.UserMove(static_cast<int>(std::clamp<long long>(*position, slider.Min(), slider.Max())));
  return {};
}

// Clicks a unit button or label until it shows the unit (already showing it: no click).
template <class C>
std::string ClickUntilShown(C& control, std::string_view unit) {
  for (int clicks = 0; control.Caption() != unit; ++clicks) {
    if (clicks == kMaxUnitClicks) {
      return control.Name() + " does not reach " + std::string(unit) + " (it shows " +
             control.Caption() + " after " + std::to_string(kMaxUnitClicks) + " clicks)";
    }
    if (std::string why = Unusable(control, "click"); !why.empty()) {
      return why;
    }
    control.UserClick();
  }
  return {};
}

template <class C>
std::string StepUnit(C& control, std::span<const UnitSpelling> units, std::string_view argument,
                     std::string_view expected) {
  const std::string_view unit = ShownUnit(units, argument);
  if (unit.empty()) {
    return "expected " + std::string(expected);
  }
  return ClickUntilShown(control, unit);
}

// An index argument within first..last; "" when it is one.
std::string IndexIn(std::string_view argument, long long last, std::string_view what,
                    long long& index) {
  const std::optional<long long> value = ParseInteger(argument);
  if (!value || *value < 0 || *value > last) {
    return "expected " + std::string(what) + " 0.." + std::to_string(last);
  }
  index = *value;
  return {};
}

// A caption as a user may write it: ASCII letters in lower case, blanks left out ("20MHz",
// "20 mhz" and "20 MHz" are one caption).
std::string CaptionKey(std::string_view text) {
  std::string key;
  for (const char c : text) {
    if (c == ' ' || c == '\t') {
      continue;
    }
    key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return key;
}

// The oscillator preset an argument names, by its number ("10") or by its caption ("20 MHz").
std::optional<std::size_t> PresetIndex(const frmCalculator& form, std::string_view argument) {
  if (const std::optional<long long> number = ParseInteger(argument)) {
    if (*number >= 0 && *number < static_cast<long long>(form.opFreq.size())) {
      return static_cast<std::size_t>(*number);
    }
    return std::nullopt;
  }
  const std::string key = CaptionKey(argument);
  for (std::size_t i = 0; i < form.opFreq.size(); ++i) {
    if (!key.empty() && CaptionKey(form.opFreq[i].Caption()) == key) {
      return i;
    }
  }
  return std::nullopt;
}

// The wanted value typed into a search box, its unit chosen on the box's unit button first.
template <std::size_t N>
std::string TypeWanted(Session& session, std::string_view argument,
                       const std::array<UnitSpelling, N>& units, CommandButton& unitButton,
                       TextBox& box) {
  const ValueWithUnit wanted = SplitUnitSuffix(units, argument);
  if (!wanted.unit.empty()) {
    if (std::string why = ClickUntilShown(unitButton, wanted.unit); !why.empty()) {
      return why;
    }
  }
  return Edit(session, box, wanted.text);
}

// The same, then SEARCH.
template <std::size_t N>
std::string SearchFor(Session& session, std::string_view argument,
                      const std::array<UnitSpelling, N>& units, CommandButton& unitButton,
                      TextBox& box) {
  if (std::string why = TypeWanted(session, argument, units, unitButton, box); !why.empty()) {
    return why;
  }
  return Click(session.Form().cmdSearch);
}

// Row N (from 1) of the table "All candidates..." shows, applied as its "Apply" applies it.
std::string ApplyCandidate(Session& session, std::string_view argument) {
  frmCalculator& form = session.Form();
  if (std::string why = Unusable(form.cmdCandidates, "click"); !why.empty()) {
    return why;
  }
  const std::optional<search::CandidateTable> table = form.ListCandidates();
  if (!table || table->rows.empty()) {
    return "no candidates: type a wanted period or frequency first";
  }
  const std::optional<long long> row = ParseInteger(argument);
  const auto rows = static_cast<long long>(table->rows.size());
  if (!row || *row < 1 || *row > rows) {
    return "expected a row 1.." + std::to_string(rows);
  }
  form.ApplyCandidate(table->rows[static_cast<std::size_t>(*row - 1)]);
  return {};
}

std::string Reset(Session& session, ui::MessageAnswer answer) {
  frmCalculator& form = session.Form();
  if (std::string why = Unusable(form.cmdResetData, "click"); !why.empty()) {
    return why;
  }
  session.Messages().answers.assign(1, answer);
  form.cmdResetData.UserClick();
  // An answer nobody asked for must not answer a later question.
  session.Messages().answers.clear();
  return {};
}

constexpr std::string_view kTimeUnitNames = "ns, us (or \xC2\xB5s), ms or s";
constexpr std::string_view kCycleUnitNames = "ns or us (or \xC2\xB5s)";
constexpr std::string_view kFrequencyUnitNames = "Hz, kHz or MHz";

// A device by its whole name, without regard to case (and without the "PIC" if the user leaves
// it off); "any16" and "any18" stand for the series. Unlike the box, a part of a name is no name
// here: a script that names a device says which.
std::string ChooseDevice(Session& s, std::string_view name) {
  ComboBox& list = s.Form().cbDevice;
  if (std::string why = Unusable(list, "choose from"); !why.empty()) {
    return why;
  }
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string_view entry = name;
  if (lower == "any16" || lower == "any18") {
    entry = lower == "any16" ? devices::kAnyPic16 : devices::kAnyPic18;
  } else if (const std::vector<int> named = list.Matches(name);
             named.size() != 1 || list.Item(named.front()).size() != name.size()) {
    const devices::Device* device = devices::FindDevice(name);
    if (device == nullptr) {
      return "no such device; the closest supported one is " +
             std::string(devices::ClosestDevice(name)) + " (see --devices)";
    }
    entry = device->name;
  }
  list.UserEnter(entry);
  return {};
}

constexpr std::array<ActionOption, 41> kActions = {{
    {"--preset", "N|CAPTION",
     "click an oscillator preset by its number or caption, listed below (opFreq(N))",
     [](Session& s, std::string_view arg) {
       frmCalculator& form = s.Form();
       const std::optional<std::size_t> index = PresetIndex(form, arg);
       if (!index) {
         std::string why = "expected a preset number 0.." + std::to_string(form.opFreq.size() - 1) +
                           " or a caption (";
         for (std::size_t i = 0; i < form.opFreq.size(); ++i) {
           why += (i > 0 ? ", " : "") + form.opFreq[i].Caption();
         }
         return why + ")";
       }
       return Click(form.opFreq[*index]);
     }},
    {"--osc", "TEXT",
     "type TEXT over the oscillator frequency box, first 8 characters kept (txtFreq)",
     [](Session& s, std::string_view arg) { return Edit(s, s.Form().txtFreq, arg); }},
    {"--fosc4", "on|off", "tick or clear \"Fosc/4:\" (chkFosc)",
     [](Session& s, std::string_view arg) { return SetCheck(s.Form().chkFosc, arg); }},
    {"--series", "16|18", "click \"PIC16 Series\" or \"PIC18 Series\" (opPIC16, opPIC18)",
     [](Session& s, std::string_view arg) {
       if (arg == "16") {
         return Click(s.Form().opPIC16);
       }
       if (arg == "18") {
         return Click(s.Form().opPIC18);
       }
       return std::string("expected 16 or 18");
     }},
    {"--timer", "N",
     "click TimerN in the \"Timers\" frame, N = 0..6; Timer4..Timer6 with a device that has "
     "them (opTmr(N))",
     [](Session& s, std::string_view arg) {
       ui::ControlArray<OptionButton>& timers = s.Form().opTmr;
       long long index = 0;
       if (std::string why =
               IndexIn(arg, static_cast<long long>(timers.size()) - 1, "a timer number", index);
           !why.empty()) {
         return why;
       }
       return Click(timers[static_cast<std::size_t>(index)]);
     }},
    {"--tab", "N", "click the listing tab TIMERN, N = 0..6, where the strip shows it (Ts1)",
     [](Session& s, std::string_view arg) {
       ui::TabStrip& tabs = s.Form().Ts1;
       long long index = 0;
       if (std::string why =
               IndexIn(arg, static_cast<long long>(tabs.Tabs().size()) - 1, "a tab number", index);
           !why.empty()) {
         return why;
       }
       if (std::string why = Unusable(tabs, "click"); !why.empty()) {
         return why;
       }
       const int tab = static_cast<int>(index) + 1;
       if (!tabs.TabVisible(tab)) {
         return "cannot click " + tabs.Name() + " \"" + tabs.Tabs()[index] + "\": it is hidden";
       }
       tabs.UserSelect(tab);
       return std::string();
     }},
    {"--mode", "8|16", "click \"8-Bit\" or \"16-Bit\" in the \"Mode\" frame (opMode(0), opMode(1))",
     [](Session& s, std::string_view arg) {
       if (arg == "8") {
         return Click(s.Form().opMode[0]);
       }
       if (arg == "16") {
         return Click(s.Form().opMode[1]);
       }
       return std::string("expected 8 or 16");
     }},
    {"--prescaler", "1:N", "choose 1:N in the \"Prescaler\" list (cbPre)",
     [](Session& s, std::string_view arg) { return Choose(s.Form().cbPre, arg, "prescaler"); }},
    {"--postscaler", "1:N", "choose 1:N in the \"Postscaler\" list (cbPost)",
     [](Session& s, std::string_view arg) { return Choose(s.Form().cbPost, arg, "postscaler"); }},
    {"--preload", "TEXT", "type TEXT over the \"TMR Preload\" box (txtRegVal)",
     [](Session& s, std::string_view arg) { return Edit(s, s.Form().txtRegVal, arg); }},
    {"--slide", "N", "drag the \"TMR Preload\" slider to N, stopping at its ends (sl1)",
     [](Session& s, std::string_view arg) { return Move(s.Form().sl1, arg); }},
    {"--step-down", "", "click the left arrow beside the \"TMR Preload\" slider (cmdL)",
     [](Session& s, std::string_view) { return Click(s.Form().cmdL); }},
    {"--step-up", "", "click the right arrow beside the \"TMR Preload\" slider (cmdR)",
     [](Session& s, std::string_view) { return Click(s.Form().cmdR); }},
    {"--set-max", "", "click \"SET MAX\" (cmdSl1Max)",
     [](Session& s, std::string_view) { return Click(s.Form().cmdSl1Max); }},
    {"--set-min", "", "click \"SET MIN\" (cmdSl1Min)",
     [](Session& s, std::string_view) { return Click(s.Form().cmdSl1Min); }},
    {"--tmr0-adjust", "on|off", "tick or clear \"TMR0 Adjust\" (chkTMR0)",
     [](Session& s, std::string_view arg) { return SetCheck(s.Form().chkTMR0, arg); }},
    {"--pr2-adjust", "on|off", "tick or clear \"PR2 Adjust\" (chkPR2)",
     [](Session& s, std::string_view arg) { return SetCheck(s.Form().chkPR2, arg); }},
    {"--isr-timeout", "TEXT", "type TEXT over the \"ISR Timeout (cycles)\" box (txtTimeout)",
     [](Session& s, std::string_view arg) { return Edit(s, s.Form().txtTimeout, arg); }},
    {"--isr-timeout-slide", "N", "drag the \"ISR Timeout (cycles)\" slider to N, 0..15 (slTimeout)",
     [](Session& s, std::string_view arg) { return Move(s.Form().slTimeout, arg); }},
    {"--isr-overhead", "TEXT", "type TEXT over the \"ISR Overhead (cycles)\" box (txtOverhead)",
     [](Session& s, std::string_view arg) { return Edit(s, s.Form().txtOverhead, arg); }},
    {"--period-unit", "U",
     "click the \"Interrupt Period\" unit until it shows U: ns, us (or \xC2\xB5s), ms, s "
     "(btnInterrupt)",
     [](Session& s, std::string_view arg) {
       return StepUnit(s.Form().btnInterrupt, kTimeUnits, arg, kTimeUnitNames);
     }},
    {"--frequency-unit", "U",
     "click the \"Interrupt Frequency\" unit until it shows U: Hz, kHz, MHz (btnHertz)",
     [](Session& s, std::string_view arg) {
       return StepUnit(s.Form().btnHertz, kFrequencyUnits, arg, kFrequencyUnitNames);
     }},
    {"--cycle-unit", "U",
     "click the \"Instruction Cycle\" unit until it shows U: ns, us (or \xC2\xB5s) (LabelCycle)",
     [](Session& s, std::string_view arg) {
       const std::string_view unit = ShownUnit(kTimeUnits, arg);
       if (unit != "ns" && unit != core::kMicroSeconds) {
         return "expected " + std::string(kCycleUnitNames);
       }
       return ClickUntilShown(s.Form().LabelCycle, unit);
     }},
    {"--timer-clock-unit", "U",
     "click the \"Clock Frequency For TIMER\" unit until it shows U (LabelHz)",
     [](Session& s, std::string_view arg) {
       return StepUnit(s.Form().LabelHz, kFrequencyUnits, arg, kFrequencyUnitNames);
     }},
    {"--clock-unit", "U", "click the \"Clock Frequency\" unit until it shows U (LabelHz2)",
     [](Session& s, std::string_view arg) {
       return StepUnit(s.Form().LabelHz2, kFrequencyUnits, arg, kFrequencyUnitNames);
     }},
    {"--osc-unit", "U",
     "click the unit beside the oscillator frequency box until it shows U (lblInputOSC)",
     [](Session& s, std::string_view arg) {
       return StepUnit(s.Form().lblInputOSC, kFrequencyUnits, arg, kFrequencyUnitNames);
     }},
    {"--device", "NAME",
     "choose the device NAME in the device list, in any case; any16 or any18 for a whole series "
     "(cbDevice)",
     ChooseDevice},
    {"--lang", "NAME",
     "choose mikroBasic, mikroC, microPascal, XC8 or Assembler in the \"Language\" list "
     "(cbComment)",
     [](Session& s, std::string_view arg) { return Choose(s.Form().cbComment, arg, "language"); }},
    {"--use-scaler", "on|off",
     "tick or clear \"USE ACTUAL SCALER VALUES FOR SEARCH\" (chkUseScaler)",
     [](Session& s, std::string_view arg) { return SetCheck(s.Form().chkUseScaler, arg); }},
    {"--search-period", "TEXT[UNIT]",
     "step the search period unit to UNIT if given, type TEXT over the period search box, click "
     "SEARCH (btnSearchInt, txtSearchInt, cmdSearch)",
     [](Session& s, std::string_view arg) {
       frmCalculator& form = s.Form();
       return SearchFor(s, arg, kTimeUnits, form.btnSearchInt, form.txtSearchInt);
     }},
    {"--search-frequency", "TEXT[UNIT]",
     "step the search frequency unit to UNIT if given, type TEXT over the frequency search box, "
     "click SEARCH (btnSearchHertz, txtSearchFreq, cmdSearch)",
     [](Session& s, std::string_view arg) {
       frmCalculator& form = s.Form();
       return SearchFor(s, arg, kFrequencyUnits, form.btnSearchHertz, form.txtSearchFreq);
     }},
    {"--search", "", "click SEARCH (cmdSearch)",
     [](Session& s, std::string_view) { return Click(s.Form().cmdSearch); }},
    {"--wanted-period", "TEXT[UNIT]",
     "as --search-period without clicking SEARCH (btnSearchInt, txtSearchInt)",
     [](Session& s, std::string_view arg) {
       frmCalculator& form = s.Form();
       return TypeWanted(s, arg, kTimeUnits, form.btnSearchInt, form.txtSearchInt);
     }},
    {"--wanted-frequency", "TEXT[UNIT]",
     "as --search-frequency without clicking SEARCH (btnSearchHertz, txtSearchFreq)",
     [](Session& s, std::string_view arg) {
       frmCalculator& form = s.Form();
       return TypeWanted(s, arg, kFrequencyUnits, form.btnSearchHertz, form.txtSearchFreq);
     }},
    {"--apply-candidate", "N",
     "click \"All candidates...\", select row N (from 1) and click Apply (cmdCandidates)",
     ApplyCandidate},
    {"--apply-closer", "",
     "click Apply beside the closer setting that an inexact search offers (cmdApplyCloser)",
     [](Session& s, std::string_view) { return Click(s.Form().cmdApplyCloser); }},
    {"--rank-by-chip", "on|off",
     "tick or clear \"Rank by the chip\" of \"All candidates...\", which --candidates and "
     "--apply-candidate follow (chkRankByChip)",
     [](Session& s, std::string_view arg) { return SetCheck(s.Form().chkRankByChip, arg); }},
    {"--chip-remedy", "", "click the mend button of the chip line (cmdChipRemedy)",
     [](Session& s, std::string_view) { return Click(s.Form().cmdChipRemedy); }},
    {"--reset", "", "click \"Reset values\" and answer OK (cmdResetData)",
     [](Session& s, std::string_view) { return Reset(s, ui::MessageAnswer::Ok); }},
    {"--reset-cancel", "", "click \"Reset values\" and answer Cancel (cmdResetData)",
     [](Session& s, std::string_view) { return Reset(s, ui::MessageAnswer::Cancel); }},
    {"--load", "FILE", "open the configuration FILE; a file it refuses exits 3 (Ctrl+O)",
     [](Session& s, std::string_view arg) {
       return s.Form().LoadConfigurationFile(std::string(arg));
     },
     3},
}};

}  // namespace

std::span<const ActionOption> ActionOptions() {
  return kActions;
}

const ActionOption* FindActionOption(std::string_view name) {
  const auto it = std::find_if(kActions.begin(), kActions.end(),
                               [&](const ActionOption& option) { return option.name == name; });
  return it == kActions.end() ? nullptr : &*it;
}

}  // namespace tw::cli
