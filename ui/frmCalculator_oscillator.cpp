#include "core/NumberFormat.h"
#include "core/Oscillator.h"
#include "ui/frmCalculator.h"

namespace tw::ui {

void frmCalculator::opFreq_Click(int index) {
  for (std::size_t i = 0; i < opFreq.size(); ++i) {
    opFreq[i].SetBold(false);
  }
  txtFreq.SetText(core::kOscillatorPresets[static_cast<std::size_t>(index)].text);
  opFreq[static_cast<std::size_t>(index)].SetBold(true);
  // The click reads the box again even when the text stayed the same.
  txtFreq_Change();
}

void frmCalculator::txtFreq_Change() {
  // Each replacement runs this handling once more, nested, for "4"; the outer run then goes on
  // with the new text.
  if (!core::IsNumericOrEmpty(txtFreq.Text())) {
    txtFreq.SetText("4");
  }
  if (txtFreq.Text().empty()) {
    txtFreq.SetText("4");
  }
  if (core::ParseNumber(txtFreq.Text()).value_or(0) == 0) {
    txtFreq.SetText("4");
  }
  const core::OscillatorReading reading =
      core::ClassifyOscillator(core::ParseNumber(txtFreq.Text()).value_or(4));
  // The frequency is in Hz before the unit label changes: the label's change handling runs the
  // clock unit fall-back, which compares the frequency in Hz.
  OscillatorHz_ = reading.hz;
  lblInputOSC.SetCaption(reading.unit);
  Recalculate();
}

void frmCalculator::txtFreq_UserEdited() {
  // Typing never clicks a preset; the preset whose text the box now holds is shown as the one
  // in use, and none when no preset matches.
  for (std::size_t i = 0; i < opFreq.size(); ++i) {
    const bool matches = core::kOscillatorPresets[i].text == txtFreq.Text();
    opFreq[i].SetBold(matches);
    if (matches) {
      opFreq[i].SelectWithoutClick();
    } else {
      opFreq[i].SetValue(false);
    }
  }
}

void frmCalculator::chkFosc_Click() {
  Recalculate();
}

}  // namespace tw::ui
