#include <cmath>

#include "core/NumberFormat.h"
#include "search/Candidates.h"
#include "timers/TimerCatalogue.h"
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

  // With a wanted figure the line aims at it: the reasons stay, their advice to make the window
  // agree with the chip gives way to how far the chip is from the wanted figure, and the one
  // mend is the setting that brings the chip nearest to it.
  chipAim_ = AimChip();
  std::string causes = chip_.text;
  std::string mend;
  if (chipAim_) {
    causes = chip_.reasons + "; ";
    if (chipAim_->errorPercent == 0) {
      causes += "the chip makes the wanted " + chipAim_->wanted;
    } else {
      causes += "the chip is " + DifferenceText(chipAim_->errorPercent) + " off the wanted " +
                chipAim_->wanted;
      if (chipAim_->nearer) {
        mend = AimLabel(*chipAim_->nearer);
      } else {
        causes += ", as near as it comes";
      }
    }
  } else if (const chip::Remedy* remedy = ChipRemedy()) {
    mend = remedy->label;
  }
  lblChipCauses.SetCaption(causes);
  // The causes may run longer than the line has room for; the tool tip holds them all.
  if (lblChipCauses.ToolTip() != causes) {
    lblChipCauses.SetToolTip(causes);
  }
  cmdChipRemedy.SetCaption(mend);
  cmdChipRemedy.SetVisible(!mend.empty());
}

std::optional<frmCalculator::ChipAim> frmCalculator::AimChip() {
  std::optional<search::CandidateInputs> in = CurrentCandidateInputs();
  if (!in || !(in->wanted > 0) || !std::isfinite(in->wanted) || !chip_.periodNs) {
    return std::nullopt;
  }
  in->rankByChip = true;
  if (!aimInputs_ || !(*aimInputs_ == *in)) {
    aimTable_ = search::ListCandidates(*in);
    aimInputs_ = in;
  }
  ChipAim aim;
  aim.wanted = WantedText();
  aim.errorPercent = search::WantedError(in->kind, in->wanted, *chip_.periodNs) * 100;
  // The rows come nearest on the chip first; a row the chip never interrupts with comes last.
  if (aim.errorPercent != 0 && !aimTable_.rows.empty()) {
    const search::Candidate& best = aimTable_.rows.front();
    if (best.chipErrorPercent &&
        std::fabs(*best.chipErrorPercent) < std::fabs(aim.errorPercent) * (1 - 1e-9)) {
      aim.nearer = best;
    }
  }
  return aim;
}

std::string frmCalculator::AimLabel(const search::Candidate& row) const {
  std::string changes;
  const auto add = [&changes](const std::string& change) {
    changes += (changes.empty() ? "" : ", ") + change;
  };
  if (row.prescalerIndex != cbPre.ListIndex()) {
    add("prescaler " + search::ScalerText(row.prescalerRatio));
  }
  if (CountsToMatch() && row.postscalerIndex != cbPost.ListIndex()) {
    add("postscaler " + search::ScalerText(row.postscalerRatio));
  }
  if (row.registerValue != sl1.Value() || changes.empty()) {
    add(timers::PreloadCaption(CurrentTimer_) + " = " + std::to_string(row.registerValue));
  }
  std::string makes;
  if (row.chipPeriodNs) {
    makes = aimInputs_ && aimInputs_->kind == search::WantedKind::Frequency
                ? core::FormatPattern(1e9 / *row.chipPeriodNs / values_.FrequencyDivisor,
                                      kFrequencyPattern) +
                      " " + btnHertz.Caption()
                : core::FormatPattern(*row.chipPeriodNs / values_.TimeDivisor, PeriodPattern()) +
                      " " + btnInterrupt.Caption();
  }
  return "Use " + changes + ": the chip makes " + makes;
}

void frmCalculator::cmdChipRemedy_Click() {
  if (chipAim_) {
    if (chipAim_->nearer) {
      // Applying recalculates, which aims the line anew: the row is copied first.
      const search::Candidate row = *chipAim_->nearer;
      ApplyCandidate(row);
    }
    return;
  }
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
