#include "ui/frmCalculator.h"

namespace tw::ui {

search::LimitInputs frmCalculator::CurrentLimitInputs() const {
  return {OscillatorHz_,          chkFosc.Checked(),   cbPre.ItemCount(),
          core::RegisterRange(values_.CounterMode), sl1.Max(), result_.TimerClockHz};
}

void frmCalculator::ComputeLowerLimits() {
  search::ComputeLowerLimits(CurrentLimitInputs(), limits_);
}

void frmCalculator::ComputeUpperLimits() {
  search::ComputeUpperLimits(CurrentLimitInputs(), limits_);
}

void frmCalculator::cmdSearch_Click() {}
void frmCalculator::SearchByPeriod() {}
void frmCalculator::SearchByFrequency() {}
void frmCalculator::txtSearchInt_Change() {}
void frmCalculator::txtSearchFreq_Change() {}

}  // namespace tw::ui
