#include <cmath>

#include "core/NumberFormat.h"
#include "ui/frmCalculator.h"

namespace tw::ui {

namespace {

// Signed, with a "+" for a chip that is slower than the window; a difference too small for two
// decimals keeps its digits, so that it never reads as none.
std::string DifferenceText(double percent) {
  if (percent == 0) {
    return "0 %";
  }
  std::string text = core::FormatPattern(percent, "#,##0.00####");
  if (percent > 0) {
    text.insert(0, "+");
  }
  return text + " %";
}

}  // namespace

core::CalculatorInputs frmCalculator::ChipInputs() const {
  core::CalculatorInputs in;
  in.series = SelectedSeries();
  in.CurrentTimer = CurrentTimer_;
  in.CounterMode = values_.CounterMode;
  in.OscillatorHz = OscillatorHz_;
  in.FoscDiv4 = chkFosc.Checked();
  in.PrescalerRatio = PrescalerRatio_;
  in.PostscalerRatio = PostscalerRatio_;
  in.Preload = sl1.Value();
  in.Tmr0Adjust = chkTMR0.Checked();
  in.Pr2Adjust = chkPR2.Checked();
  in.IsrTimeout = NumberInBox(txtTimeout);
  in.IsrOverhead = NumberInBox(txtOverhead);
  in.device = Device_;
  return in;
}

const chip::Remedy* frmCalculator::ChipRemedy() const {
  for (const chip::Cause& cause : chip_.causes) {
    if (!cause.remedy) {
      continue;
    }
    bool usable = false;
    switch (cause.remedy->control) {
      case chip::RemedyControl::FoscDiv4:
        usable = chkFosc.Usable();
        break;
      case chip::RemedyControl::Tmr0Adjust:
        usable = chkTMR0.Usable();
        break;
      case chip::RemedyControl::Pr2Adjust:
        usable = chkPR2.Usable();
        break;
      case chip::RemedyControl::IsrCycles:
        usable = slTimeout.Usable() && txtOverhead.Usable();
        break;
      case chip::RemedyControl::Preload:
        usable = sl1.Usable();
        break;
    }
    // A mend whose control takes no click now is not offered; the next one may be.
    if (usable) {
      return &*cause.remedy;
    }
  }
  return nullptr;
}

void frmCalculator::ShowChip() {
  // The series buttons show the chip without a recalculation: the inputs of the chip line, and
  // of the program that goes with it, are read here afresh.
  inputs_ = ChipInputs();
  // The nested recalculations of one user action mostly end on the same inputs: the model runs
  // once for them.
  if (!chipModelled_ || !(inputs_ == chipInputs_)) {
    chip_ = chip::ModelChip(inputs_);
    chipInputs_ = inputs_;
    chipModelled_ = true;
    // The chip's period comes from whole cycles, the window's from its own formula: a
    // difference this small is the rounding of the two, and the two agree.
    constexpr double kAgreement = 1e-9;  // percent
    if (chip_.errorPercent && std::fabs(*chip_.errorPercent) < kAgreement) {
      chip_.errorPercent = 0.0;
    }
  }

  frChip.SetCaption("On the chip (" + chip_.device + ")");
  lblChipUnit.SetCaption(btnInterrupt.Caption());
  if (chip_.periodNs) {
    lblChipPeriod.SetCaption(
        core::FormatPattern(*chip_.periodNs / values_.TimeDivisor, PeriodPattern()));
  } else if (chip_.cycles) {
    // The cycles are known, but the oscillator gives them no period a double holds: dashes, as
    // the window's own results show such a period.
    lblChipPeriod.SetCaption("---");
  } else {
    // The timer is off, or the interrupt routine outlasts the period.
    lblChipPeriod.SetCaption(chip_.interrupts ? "interrupts lost" : "no interrupt");
  }
  lblChipUnit.SetVisible(chip_.periodNs.has_value());
  lblChipError.SetCaption(chip_.errorPercent ? DifferenceText(*chip_.errorPercent) : std::string());
  lblChipCauses.SetCaption(chip_.text);
  // The causes may run longer than the line has room for; the tool tip holds them all.
  if (lblChipCauses.ToolTip() != chip_.text) {
    lblChipCauses.SetToolTip(chip_.text);
  }

  const chip::Remedy* remedy = ChipRemedy();
  cmdChipRemedy.SetCaption(remedy != nullptr ? remedy->label : std::string());
  cmdChipRemedy.SetVisible(remedy != nullptr);
}

void frmCalculator::cmdChipRemedy_Click() {
  const chip::Remedy* found = ChipRemedy();
  if (found == nullptr) {
    return;
  }
  // Each mend is what the user would do on its control, whose own handling recalculates and
  // so shows the chip anew; the remedy is copied first, since that replaces the causes.
  const chip::Remedy remedy = *found;
  const auto tick = [&remedy](CheckBox& box) {
    if (box.Value() != remedy.value) {
      box.UserClick();
    }
  };
  switch (remedy.control) {
    case chip::RemedyControl::FoscDiv4:
      tick(chkFosc);
      break;
    case chip::RemedyControl::Tmr0Adjust:
      tick(chkTMR0);
      break;
    case chip::RemedyControl::Pr2Adjust:
      tick(chkPR2);
      break;
    case chip::RemedyControl::IsrCycles:
      slTimeout.UserMove(static_cast<int>(remedy.value));
      txtOverhead.UserFocus();
      txtOverhead.UserEdit(std::to_string(remedy.value));
      break;
    case chip::RemedyControl::Preload:
      sl1.UserMove(static_cast<int>(remedy.value));
      break;
  }
}

std::vector<std::string> frmCalculator::ChipLines() const {
  std::string first = frChip.Caption() + ": " + lblChipPeriod.Caption();
  if (lblChipUnit.Visible()) {
    first += " " + lblChipUnit.Caption();
  }
  if (!lblChipError.Caption().empty()) {
    first += " (" + lblChipError.Caption() + ")";
  }
  std::vector<std::string> lines = {std::move(first), lblChipCauses.Caption()};
  if (cmdChipRemedy.Visible()) {
    lines.push_back("[" + cmdChipRemedy.Caption() + "]");
  }
  return lines;
}

void frmCalculator::cmdProgram_Click() {
  if (dialogs_ != nullptr) {
    dialogs_->ShowProgram();
  }
}

void frmCalculator::cmdPwm_Click() {
  if (dialogs_ != nullptr) {
    dialogs_->ShowPwm();
  }
}

std::string frmCalculator::ProgramText(output::ProgramLanguage language) const {
  // The program the chip line reckons with.
  return output::BuildProgram(inputs_, language);
}

}  // namespace tw::ui
