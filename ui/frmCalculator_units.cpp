#include "core/NumberFormat.h"
#include "core/Units.h"
#include "ui/frmCalculator.h"

namespace tw::ui {

namespace {

// The divisor of a clock unit caption; 0 for a caption that is not a unit.
double ClockDivisor(const Label& unit) {
  return core::FrequencyUnitDivisor(unit.Caption());
}

// "Hz" -> "kHz" -> "MHz" -> "Hz"; any other caption stays.
void StepClockUnit(Label& unit) {
  double divisor = 0;
  const std::string_view next = core::NextFrequencyUnit(unit.Caption(), divisor);
  if (!next.empty()) {
    unit.SetCaption(next);
  }
}

}  // namespace

std::string_view frmCalculator::PeriodPattern() const {
  const std::string& unit = btnInterrupt.Caption();
  if (unit == "ns") {
    return "#,###,###,###";
  }
  if (unit == core::kMicroSeconds) {
    return "#,###,###,##0.00";
  }
  return "#,###,##0.00#####";
}

void frmCalculator::PeriodUnitStep() {
  btnInterrupt.SetCaption(core::NextTimeUnit(btnInterrupt.Caption(), values_.TimeDivisor));
  btnSearchInt.SetCaption(core::NextTimeUnit(btnSearchInt.Caption(), values_.TimeDivisor));
  lblMinTxt.SetCaption(btnInterrupt.Caption());
  lblMaxTxt.SetCaption(btnInterrupt.Caption());
  // The shown period and the wanted period keep their duration in the new unit.
  const double factor = btnInterrupt.Caption() == "ns" ? 1000000000.0 : 1.0 / 1000;
  lblInterrupt.SetCaption(
      core::NumberText(core::ReadDisplayedNumber(lblInterrupt.Caption()) * factor));
  txtSearchInt.SetText(core::NumberText(core::LeadingNumber(txtSearchInt.Text()) * factor));
  Recalculate();
}

void frmCalculator::FrequencyUnitStep() {
  btnHertz.SetCaption(core::NextFrequencyUnit(btnHertz.Caption(), values_.FrequencyDivisor));
  btnSearchHertz.SetCaption(
      core::NextFrequencyUnit(btnSearchHertz.Caption(), values_.FrequencyDivisor));
  lblMinTxtFreq.SetCaption(btnHertz.Caption());
  lblMaxTxtFreq.SetCaption(btnHertz.Caption());
  const double factor = btnHertz.Caption() == "Hz" ? 1000000.0 : 1.0 / 1000;
  lblHz.SetCaption(core::NumberText(core::ReadDisplayedNumber(lblHz.Caption()) * factor));
  txtSearchFreq.SetText(core::NumberText(core::LeadingNumber(txtSearchFreq.Text()) * factor));
  Recalculate();
}

void frmCalculator::LabelCycle_Click() {
  if (LabelCycle.Caption() != core::kMicroSeconds) {
    lblCycle.SetCaption(core::FormatPattern(result_.TickPeriodUs, "##,##0.00"));
    LabelCycle.SetCaption(core::kMicroSeconds);
  } else {
    lblCycle.SetCaption(core::FormatPattern(result_.TickPeriodUs * 1000, "##,###"));
    LabelCycle.SetCaption("ns");
  }
}

void frmCalculator::ClockUnit_Click(Label& label) {
  StepClockUnit(label);
  ShowClockFrequencies();
}

void frmCalculator::lblInputOSC_Click() {
  // Only how the number is read changes; the oscillator frequency stays until the next edit.
  StepClockUnit(lblInputOSC);
}

void frmCalculator::lblInputOSC_Change() {
  LabelHz2.SetCaption(lblInputOSC.Caption());
  ShowClockFrequencies();
}

void frmCalculator::ShowClockFrequencies() {
  if (const double divisor = ClockDivisor(LabelHz); divisor > 0) {
    lblFreq.SetCaption(core::FormatPattern(result_.TimerClockHz / divisor, "##,##0"));
  }
  if (const double divisor = ClockDivisor(LabelHz2); divisor > 0) {
    lblClockFreq.SetCaption(core::FormatPattern(result_.ScaledClockHz / divisor, "##,##0"));
  }
}

void frmCalculator::lblClockFreq_Change() {
  // A clock that would show as 0 in kHz or MHz is shown in Hz instead.
  if (core::ReadDisplayedNumber(lblClockFreq.Caption()) == 0 || OscillatorHz_ < 1) {
    LabelHz2.SetCaption("Hz");
  }
  ShowClockFrequencies();
}

// The self-formatting labels round the decimal number their text holds, not the nearest double.
void frmCalculator::lblInterrupt_Change() {
  lblInterrupt.SetCaption(core::FormatNumberText(lblInterrupt.Caption(), PeriodPattern()));
}

void frmCalculator::lblHz_Change() {
  lblHz.SetCaption(core::FormatNumberText(lblHz.Caption(), kFrequencyPattern));
}

}  // namespace tw::ui
