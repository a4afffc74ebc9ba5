#pragma once

// Rules about what an action does to the state before it, checked along a sequence: a timer
// keeps its inputs while the user looks at another one, the reset brings the defaults back and
// keeps the units, a cancelled reset changes nothing.

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "app/cli/Report.h"
#include "app/cli/Session.h"
#include "config/Configuration.h"
#include "config/TextFile.h"
#include "core/NumberFormat.h"
#include "output/Program.h"
#include "search/Candidates.h"
#include "tests/reliability/Invariants.h"
#include "tests/reliability/ScriptFiles.h"
#include "tests/reliability/ScriptGenerator.h"
#include "timers/TimerCatalogue.h"

namespace tw::reliability {

// The inputs the per-timer memory keeps, as the window shows them.
struct TimerInputs {
  int timer = 0;
  int mode = 0;
  bool pic18 = false;
  int prescaler = 0;
  int postscaler = 0;
  int preload = 0;
  int timeout = 0;
  std::string overhead;
  bool tmr0Adjust = false;
  bool pr2Adjust = false;
  bool fosc4 = false;
};

inline TimerInputs ReadTimerInputs(const ui::frmCalculator& form) {
  TimerInputs in;
  in.timer = form.CurrentTimer();
  in.mode = form.Values().CounterMode;
  in.pic18 = form.opPIC18.Value();
  in.prescaler = form.cbPre.ListIndex();
  in.postscaler = form.cbPost.ListIndex();
  in.preload = form.sl1.Value();
  in.timeout = form.slTimeout.Value();
  in.overhead = form.txtOverhead.Text();
  in.tmr0Adjust = form.chkTMR0.Checked();
  in.pr2Adjust = form.chkPR2.Checked();
  in.fosc4 = form.chkFosc.Checked();
  return in;
}

namespace detail {

// What differs among the inputs a timer's memory restores ("" when nothing does). Timer1, Timer3
// and Timer5 always come back in 16 bits and Timer3 on PIC18, the match timers always at Fosc/4,
// and Timer0's 8-bit mode leaves the series as it was, so those are not compared.
inline std::string RestoredDifference(const TimerInputs& want, const TimerInputs& have) {
  std::string diff;
  const auto differs = [&diff](bool same, const char* what) {
    if (!same) {
      diff += diff.empty() ? what : std::string(", ") + what;
    }
  };
  differs(want.prescaler == have.prescaler, "prescaler");
  differs(want.preload == have.preload, "preload");
  differs(want.timeout == have.timeout, "timeout");
  differs(want.overhead == have.overhead, "overhead");
  if (want.timer == 0) {
    differs(want.mode == have.mode, "mode");
    differs(want.mode == 0 || want.pic18 == have.pic18, "series");
    differs(want.tmr0Adjust == have.tmr0Adjust, "TMR0 Adjust");
  }
  const timers::TimerEntry* entry = timers::FindTimer(want.timer);
  if (entry != nullptr && entry->countsToMatch) {
    differs(want.postscaler == have.postscaler, "postscaler");
    differs(want.pr2Adjust == have.pr2Adjust, "PR2 Adjust");
  } else {
    differs(want.fosc4 == have.fosc4, "Fosc/4");
  }
  return diff;
}

// A timer entered for the first time since start-up or reset shows neutral inputs (its Fosc/4
// memory survives the reset, so that is not compared).
inline std::string NeutralDifference(const TimerInputs& have) {
  TimerInputs neutral = have;
  neutral.prescaler = 0;
  neutral.postscaler = 0;
  neutral.preload = 0;
  neutral.timeout = 0;
  neutral.overhead = "0";
  neutral.tmr0Adjust = false;
  neutral.pr2Adjust = false;
  if (have.timer == 0) {
    neutral.mode = 0;
  }
  return RestoredDifference(neutral, have);
}

// The row an --apply-candidate argument names, read as the driver reads it: a whole number with
// an optional sign.
inline std::optional<long long> RowNumber(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    if (text.front() == '-') {
      return std::nullopt;
    }
    text.remove_prefix(1);
  }
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// What a timer's memory record will restore, as TimerInputs.
inline TimerInputs RememberedInputs(const ui::frmCalculator& form, int timer,
                                    const config::RememberedTimer& record) {
  const auto position = [](const auto& entries, const std::string& entry) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i] == entry) {
        return static_cast<int>(i);
      }
    }
    return -1;
  };
  TimerInputs in;
  in.timer = timer;
  in.mode = record.mode == 16 ? 1 : 0;
  in.pic18 = record.mode == 16;
  in.prescaler = position(form.PrescalerEntries(timer), record.prescaler);
  in.postscaler = position(timers::kPostscalerRatios, record.postscaler);
  in.preload = static_cast<int>(record.preload);
  in.timeout =
      static_cast<int>(core::RoundHalfEven(core::ParseNumber(record.isrTimeout).value_or(0)));
  in.overhead = record.isrOverhead;
  in.tmr0Adjust = record.tmr0Adjust;
  in.pr2Adjust = record.pr2Adjust;
  in.fosc4 = record.fosc4;
  return in;
}

inline bool IsFileStep(const Step& step) {
  return step.option == "--load" || step.option == "--save";
}

inline bool IsTimerChoice(const Step& step) {
  return step.option == "--timer" || step.option == "--tab";
}

}  // namespace detail

class TransitionChecks {
 public:
  void Before(const cli::Session& session, const Step& step) {
    const ui::frmCalculator& form = session.Form();
    before_ = ReadTimerInputs(form);
    beforeUnits_ = UnitsOf(form);
    beforeState_.clear();
    if (step.option == "--reset-cancel" || detail::IsFileStep(step)) {
      beforeState_ = ControlsOf(session);
    }
    applied_.reset();
    if (step.option == "--apply-candidate") {
      const std::optional<search::CandidateTable> table = form.ListCandidates();
      const std::optional<long long> row = detail::RowNumber(step.argument);
      if (table && row && *row >= 1 && *row <= static_cast<long long>(table->rows.size())) {
        applied_ = table->rows[static_cast<std::size_t>(*row - 1)];
      }
    }
    if (detail::IsFileStep(step)) {
      beforeConfiguration_ = form.CaptureConfiguration();
    }
  }

  // States reached again, by whatever path, whose programs were compared.
  std::size_t StatesRevisited() const { return revisited_; }

  std::optional<Violation> After(const cli::Session& session, const Step& step, bool refused) {
    if (std::optional<Violation> violation = CheckProgramOfState(session)) {
      return violation;
    }
    if (applied_ && !refused) {
      if (std::optional<Violation> violation = CheckAppliedRow(session.Form(), *applied_)) {
        return violation;
      }
    }
    const ui::frmCalculator& form = session.Form();
    const TimerInputs after = ReadTimerInputs(form);
    if (step.option == "--reset-cancel") {
      if (const std::string now = ControlsOf(session); now != beforeState_) {
        std::size_t at = 0;
        while (at < now.size() && at < beforeState_.size() && now[at] == beforeState_[at]) {
          ++at;
        }
        return Violation{"cancelled-reset-changes-nothing", now.substr(at > 60 ? at - 60 : 0, 120)};
      }
      return std::nullopt;
    }
    if (detail::IsFileStep(step)) {
      return CheckFileStep(session, step, refused);
    }
    if (step.option == "--reset" && !refused) {
      left_ = {};
      return CheckReset(form, after);
    }
    if (after.timer != before_.timer) {
      left_[static_cast<std::size_t>(before_.timer)] = before_;
      const std::optional<TimerInputs>& remembered = left_[static_cast<std::size_t>(after.timer)];
      // PIC16 cannot hold a remembered 16-bit Timer0: it comes back in 8 bits, at 0. That is so
      // with a PIC16 device, and when "Any PIC16" (or the PIC16 button) sends a timer only a
      // device had (Timer4..Timer6) back to Timer0.
      if (remembered && remembered->timer == 0 && remembered->mode == 1 && form.opPIC16.Value()) {
        return std::nullopt;
      }
      // A remembered ratio the device's list lacks (1:64 after leaving a PIC16F1823) is not
      // offered again: the list stays at its first entry.
      std::optional<TimerInputs> expected = remembered;
      if (expected && expected->prescaler >= form.cbPre.ItemCount()) {
        expected->prescaler = 0;
      }
      const std::string diff = expected ? detail::RestoredDifference(*expected, after)
                                        : detail::NeutralDifference(after);
      if (!diff.empty()) {
        return Violation{remembered ? "timer-restores-its-inputs" : "first-visit-neutral",
                         "Timer" + std::to_string(after.timer) + ": " + diff};
      }
    } else if (detail::IsTimerChoice(step) && !refused &&
               step.argument == std::to_string(before_.timer)) {
      const std::string diff = detail::RestoredDifference(before_, after);
      if (!diff.empty()) {
        return Violation{"reselecting-timer-keeps-inputs",
                         "Timer" + std::to_string(after.timer) + ": " + diff};
      }
    }
    return std::nullopt;
  }

 private:
  // The program is a matter of the state alone: a state reached again by another path gives the
  // same program in both languages.
  std::optional<Violation> CheckProgramOfState(const cli::Session& session) {
    const std::hash<std::string> hash;
    const std::uint64_t state = hash(StateOf(session.Form()));
    const std::pair<std::uint64_t, std::uint64_t> program = {
        hash(session.Form().ProgramText(output::ProgramLanguage::Assembler)),
        hash(session.Form().ProgramText(output::ProgramLanguage::Xc8))};
    const auto [it, added] = programs_.try_emplace(state, program);
    if (!added) {
      ++revisited_;
      if (it->second != program) {
        return Violation{"program-follows-state",
                         it->second.first != program.first ? "asm" : "xc8"};
      }
    }
    return std::nullopt;
  }

  // Saving changes nothing, and the file reads back as the window; a refused file changes
  // nothing either; an opened one brings back what it holds, and the timers then remember what
  // it says.
  std::optional<Violation> CheckFileStep(const cli::Session& session, const Step& step,
                                         bool refused) {
    const ui::frmCalculator& form = session.Form();
    const bool unchanged =
        ControlsOf(session) == beforeState_ && form.CaptureConfiguration() == beforeConfiguration_;
    if (step.option == "--save" || refused) {
      if (!unchanged) {
        return Violation{refused ? "refused-file-changes-nothing" : "save-changes-nothing",
                         step.option + " " + step.argument};
      }
      if (refused) {
        return std::nullopt;
      }
    }
    const config::FileText file = config::ReadTextFile(ScriptFile(step.argument), 1 << 20);
    const config::ReadResult read = config::ReadConfiguration(file.text.value_or(""));
    if (!read.configuration) {
      return Violation{"file-reads-back", step.argument + ": " + file.problem + read.problem};
    }
    if (const std::string difference =
            config::FirstDifference(*read.configuration, form.CaptureConfiguration());
        !difference.empty()) {
      return Violation{"file-brings-back-the-window", step.option + ": " + difference};
    }
    if (step.option == "--load") {
      for (int timer = 0; timer < timers::kTimerCount; ++timer) {
        left_[static_cast<std::size_t>(timer)].reset();
        if (timer != form.CurrentTimer()) {
          left_[static_cast<std::size_t>(timer)] =
              detail::RememberedInputs(form, timer, form.RememberedSettings(timer));
        }
      }
    }
    return std::nullopt;
  }

  // An applied row of "All candidates..." gives the window and the chip the figures it showed.
  static std::optional<Violation> CheckAppliedRow(const ui::frmCalculator& form,
                                                  const search::Candidate& row) {
    const double periodNs = form.Result().InterruptPeriod * form.Values().TimeDivisor;
    const chip::ChipResult& chip = form.Chip();
    const auto near = [](double a, double b) {
      return a == b || std::fabs(a - b) <= 1e-9 * std::fabs(b);
    };
    if (form.sl1.Value() != row.registerValue || form.cbPre.ListIndex() != row.prescalerIndex ||
        !near(periodNs, row.periodNs)) {
      return Violation{"applied-row-shows-its-period",
                       std::to_string(form.sl1.Value()) + " at " + core::NumberText(periodNs) +
                           " ns for " + std::to_string(row.registerValue) + " at " +
                           core::NumberText(row.periodNs) + " ns"};
    }
    if (chip.periodNs.has_value() != row.chipPeriodNs.has_value() ||
        (chip.periodNs && !near(*chip.periodNs, *row.chipPeriodNs))) {
      return Violation{"applied-row-chip-period",
                       core::NumberText(chip.periodNs.value_or(-1)) + " ns for " +
                           core::NumberText(row.chipPeriodNs.value_or(-1)) + " ns"};
    }
    return std::nullopt;
  }

  // What every control of the window shows and whether it takes a click: the state a user
  // sees, read without the cost of the driver's JSON.
  static std::string StateOf(const ui::frmCalculator& form) {
    std::string state;
    state.reserve(32768);
    const auto add = [&state](std::string_view text) {
      state += text;
      state += '\x1F';
    };
    for (const ui::Control* control : form.Controls()) {
      state += control->Visible() ? 'v' : '-';
      state += control->Enabled() ? 'e' : '-';
      switch (control->Kind()) {
        case ui::ControlKind::TextBox:
          add(static_cast<const ui::TextBox*>(control)->Text());
          break;
        case ui::ControlKind::Label:
          add(static_cast<const ui::Label*>(control)->Caption());
          break;
        case ui::ControlKind::Frame:
          add(static_cast<const ui::Frame*>(control)->Caption());
          break;
        case ui::ControlKind::OptionButton: {
          const auto* button = static_cast<const ui::OptionButton*>(control);
          add(button->Caption());
          state += button->Value() ? '1' : '0';
          break;
        }
        case ui::ControlKind::CheckBox: {
          const auto* box = static_cast<const ui::CheckBox*>(control);
          add(box->Caption());
          add(std::to_string(box->Value()));
          break;
        }
        case ui::ControlKind::ComboBox: {
          const auto* list = static_cast<const ui::ComboBox*>(control);
          add(list->Text());
          add(std::to_string(list->ListIndex()) + "/" + std::to_string(list->ItemCount()));
          break;
        }
        case ui::ControlKind::CommandButton:
          add(static_cast<const ui::CommandButton*>(control)->Caption());
          break;
        case ui::ControlKind::Slider: {
          const auto* slider = static_cast<const ui::Slider*>(control);
          add(std::to_string(slider->Value()) + "/" + std::to_string(slider->Max()));
          break;
        }
        case ui::ControlKind::TabStrip:
          add(std::to_string(static_cast<const ui::TabStrip*>(control)->Selected()));
          break;
        case ui::ControlKind::PictureBox:
          break;
      }
    }
    return state;
  }

  // Every control of the window, without the messages the action raised.
  static std::string ControlsOf(const cli::Session& session) {
    std::string json = cli::BuildJson(session);
    json.resize(std::min(json.size(), json.find("\n\"messages\"")));
    return json;
  }

  // The display choices the reset leaves alone.
  static std::string UnitsOf(const ui::frmCalculator& form) {
    return form.btnInterrupt.Caption() + "|" + form.btnHertz.Caption() + "|" +
           form.LabelCycle.Caption() + "|" + form.LabelHz.Caption() + "|" +
           std::to_string(form.cbComment.ListIndex()) + "|" + form.txtSearchFreq.Text();
  }

  std::optional<Violation> CheckReset(const ui::frmCalculator& form, const TimerInputs& after) {
    std::string diff = detail::NeutralDifference(after);
    const auto differs = [&diff](bool same, const char* what) {
      if (!same) {
        diff += diff.empty() ? what : std::string(", ") + what;
      }
    };
    differs(after.timer == 0 && !after.pic18 && after.mode == 0, "timer, series or mode");
    differs(!after.fosc4, "Fosc/4");
    differs(form.txtFreq.Text() == "4" && form.OscillatorHz() == 4000000 && form.opFreq[5].Value(),
            "oscillator");
    differs(form.txtSearchInt.Text() == "0", "searched period");
    differs(form.LabelHz2.Caption() == "MHz" || form.LabelHz2.Caption() == "Hz", "clock unit");
    if (!diff.empty()) {
      return Violation{"reset-restores-defaults", diff};
    }
    if (UnitsOf(form) != beforeUnits_) {
      return Violation{"reset-keeps-units", beforeUnits_ + " became " + UnitsOf(form)};
    }
    return std::nullopt;
  }

  std::optional<search::Candidate> applied_;
  std::unordered_map<std::uint64_t, std::pair<std::uint64_t, std::uint64_t>> programs_;
  std::size_t revisited_ = 0;
  TimerInputs before_;
  std::string beforeUnits_;
  std::string beforeState_;
  config::Configuration beforeConfiguration_;
  // The inputs of each timer as the user left it, until the next reset clears the memory.
  std::array<std::optional<TimerInputs>, timers::kTimerCount> left_{};
};

}  // namespace tw::reliability
