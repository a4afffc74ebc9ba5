#pragma once

// Rules about what an action does to the state before it, checked along a sequence: a timer
// keeps its inputs while the user looks at another one, the reset brings the defaults back and
// keeps the units, a cancelled reset changes nothing.

#include <array>
#include <optional>
#include <string>

#include "app/cli/Report.h"
#include "app/cli/Session.h"
#include "tests/reliability/Invariants.h"
#include "tests/reliability/ScriptGenerator.h"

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

// What differs among the inputs a timer's memory restores ("" when nothing does). Timer1 and
// Timer3 always come back in 16 bits and Timer3 on PIC18, Timer2 always at Fosc/4, and Timer0's
// 8-bit mode leaves the series as it was, so those are not compared.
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
  if (want.timer == 2) {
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
    if (step.option == "--reset-cancel") {
      beforeState_ = ControlsOf(session);
    }
  }

  std::optional<Violation> After(const cli::Session& session, const Step& step, bool refused) {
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
    if (step.option == "--reset" && !refused) {
      left_ = {};
      return CheckReset(form, after);
    }
    if (after.timer != before_.timer) {
      left_[static_cast<std::size_t>(before_.timer)] = before_;
      const std::optional<TimerInputs>& remembered = left_[static_cast<std::size_t>(after.timer)];
      // A PIC16 device cannot hold a remembered 16-bit Timer0: it comes back in 8 bits, at 0.
      const devices::Device* device = form.CurrentDevice();
      if (remembered && remembered->timer == 0 && remembered->mode == 1 && device != nullptr &&
          device->series == devices::Series::Pic16) {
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

  TimerInputs before_;
  std::string beforeUnits_;
  std::string beforeState_;
  // The inputs of each timer as the user left it, until the next reset clears the memory.
  std::array<std::optional<TimerInputs>, 4> left_{};
};

}  // namespace tw::reliability
