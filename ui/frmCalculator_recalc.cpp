#include <cmath>
#include <string>

#include "core/NumberFormat.h"
#include "core/Units.h"
#include "timers/TimerCatalogue.h"
#include "ui/frmCalculator.h"

namespace tw::ui {

namespace {

// The ratio N of an entry "1:N", read from the entry's last characters as the list always has.
// Any other text (no entry selected) gives 0.
double RatioOfEntry(const std::string& entry) {
  switch (entry.size()) {
    case 3:
      return std::stod(entry.substr(2, 1));
    case 4:
      return std::stod(entry.substr(2, 2));
    case 5:
      return std::stod(entry.substr(2, 3));
    default:
      return 0;
  }
}

// A result as the number text a self-formatting label is given; a period or frequency that is
// no finite number (no clock at all) is shown as the dashes the patterns give it.
std::string ResultNumberText(double value) {
  return std::isfinite(value) ? core::NumberText(value) : "---";
}

}  // namespace

double NumberInBox(const TextBox& box) {
  const std::optional<double> number = core::ParseNumber(box.Text());
  return number ? *number : core::LeadingNumber(box.Text());
}

void frmCalculator::ReadScalers() {
  const double prescaler = RatioOfEntry(cbPre.Text());
  PrescalerRatio_ = prescaler > 0 ? prescaler : 1;
  if (cbPost.Enabled()) {
    const double postscaler = RatioOfEntry(cbPost.Text());
    if (postscaler > 0) {
      PostscalerRatio_ = postscaler;
    }
  } else {
    PostscalerRatio_ = 1;
  }
  if (PostscalerRatio_ == 0) {
    PostscalerRatio_ = 1;
  }
}

void frmCalculator::Recalculate() {
  if (!searching_) {
    WithdrawCloserCandidate();
  }
  // The button of a match timer (Timer2, Timer4, Timer6) decides how the counts run.
  int matchTimer = -1;
  for (int i = 0; i < static_cast<int>(opTmr.size()); ++i) {
    const timers::TimerEntry* entry = timers::FindTimer(i);
    if (entry != nullptr && entry->countsToMatch && opTmr[static_cast<std::size_t>(i)].Value()) {
      matchTimer = i;
    }
  }
  frPreload.SetCaption(matchTimer >= 0 ? timers::PreloadCaption(matchTimer)
                                       : "TMR" + std::to_string(CurrentTimer_) + " Preload");
  txtRegVal.SetText(std::to_string(sl1.Value()));
  txtTimeout.SetText(std::to_string(slTimeout.Value()));

  ReadScalers();
  // The clocks need only the oscillator and the scalers; the counts are read again below, after
  // the limits, as the recalculation has always read them.
  core::CalculatorInputs in = ChipInputs();
  core::ComputeClocks(in, result_);

  if (LabelCycle.Caption() == core::kMicroSeconds) {
    lblCycle.SetCaption(core::FormatPattern(result_.TickPeriodUs, "##,##0.00"));
  } else if (LabelCycle.Caption() == "ns") {
    lblCycle.SetCaption(core::FormatPattern(result_.TickPeriodUs * 1000, "##,##0"));
  }
  ShowClockFrequencies();

  ComputeLowerLimits();
  ComputeUpperLimits();
  const double td = values_.TimeDivisor;
  const std::string& timeUnit = btnInterrupt.Caption();
  const char* limitPattern = nullptr;
  if (timeUnit == "ns") {
    limitPattern = "#,###,###,##0";
  } else if (timeUnit == core::kMicroSeconds) {
    limitPattern = "#,###,###,##0.00";
  } else if (timeUnit == "s" || timeUnit == "ms") {
    limitPattern = "#,###,##0.00###";
  }
  if (limitPattern != nullptr) {
    lblMin.SetCaption(core::FormatPattern(limits_.minPeriodNs / td, limitPattern));
    lblMax.SetCaption(core::FormatPattern(limits_.maxPeriodNs / td, limitPattern));
  }
  const std::string& frequencyUnit = btnHertz.Caption();
  if (frequencyUnit == "Hz") {
    lblMinFreq.SetCaption(core::FormatPattern(limits_.minFrequencyHz, "##,##0.00"));
    lblMaxFreq.SetCaption(core::FormatPattern(limits_.maxFrequencyHz, "##,##0.00"));
  } else if (frequencyUnit == "kHz" || frequencyUnit == "MHz") {
    const double divisor = frequencyUnit == "kHz" ? 1000 : 1000000;
    lblMinFreq.SetCaption(
        core::FormatPattern(limits_.minFrequencyHz / divisor, "#,###,###,##0.00"));
    lblMaxFreq.SetCaption(
        core::FormatPattern(limits_.maxFrequencyHz / divisor, "#,###,###,##0.00"));
  }

  in.Preload = sl1.Value();
  in.IsrTimeout = NumberInBox(txtTimeout);
  in.IsrOverhead = NumberInBox(txtOverhead);
  in.Pr2Adjust = chkPR2.Checked();
  in.Tmr0Adjust = chkTMR0.Checked();
  if (matchTimer >= 0) {
    core::ComputeMatchCounts(in, td, values_.FrequencyDivisor, result_);
    lblTicks2Int.SetCaption(timers::CountsCaption(matchTimer));
  } else {
    if (in.Tmr0Adjust && in.Preload < 2) {
      // Too small a preload to take the two lost cycles off: the adjustment switches itself
      // off (its own handling runs), and the count goes on from the preload as it now stands.
      chkTMR0.SetValue(0);
      lblAdjust.SetVisible(false);
      in.Preload = sl1.Value();
    }
    core::ComputeOverflowCounts(in, td, values_.FrequencyDivisor, result_);
    lblTicks2Int.SetCaption("Cycles to interrupt:");
  }
  // Both labels are given the plain number text and reformat it themselves.
  lblInterrupt.SetCaption(ResultNumberText(result_.InterruptPeriod));
  lblHz.SetCaption(ResultNumberText(result_.InterruptFrequency));
  lblToInterrupt.SetCaption(std::to_string(result_.CountsToInterrupt));

  const long preload = sl1.Value();
  txtBin.SetText(core::PreloadBinaryText(preload));
  const core::RegisterBytes bytes = core::SplitRegisterBytes(preload);
  txtHexL.SetText(bytes.hexLow);
  txtHexH.SetText(bytes.hexHigh);
  txtDecL.SetText(bytes.decLow);
  txtDecH.SetText(bytes.decHigh);

  lblAdjust.SetVisible(NumberInBox(txtOverhead) > 0 || slTimeout.Value() > 0 || chkPR2.Checked() ||
                       chkTMR0.Checked());

  if (CurrentTimer_ == 0 && preload > 253) {
    if (!chkTMR0.Checked()) {
      chkTMR0.SetEnabled(false);
    }
  } else {
    chkTMR0.SetEnabled(true);
  }
  if (CountsToMatch() && preload > 254) {
    if (!chkPR2.Checked()) {
      chkPR2.SetEnabled(false);
    }
  } else {
    chkPR2.SetEnabled(true);
  }

  inputs_ = in;
  TextOutput();
  ShowChip();
}

}  // namespace tw::ui
