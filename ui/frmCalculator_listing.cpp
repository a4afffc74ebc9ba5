#include "ui/frmCalculator.h"

namespace tw::ui {

namespace {

output::Series ListingSeries(core::Series series) {
  switch (series) {
    case core::Series::Pic16:
      return output::Series::Pic16;
    case core::Series::Pic18:
      return output::Series::Pic18;
    case core::Series::None:
      break;
  }
  return output::Series::None;
}

}  // namespace

void frmCalculator::TextOutput() {
  // The listing copies what the window shows, so it reads the displayed texts, not the numbers.
  const std::size_t reading = 1 - builtInputs_;
  output::ListingInputs& in = listingInputs_[reading];
  in.series = ListingSeries(SelectedSeries());
  in.prescalerText = cbPre.Text();
  in.postscalerText = cbPost.Text();
  in.postscalerIndex = cbPost.ListIndex();
  in.preloadText = txtRegVal.Text();
  in.preloadValue = sl1.Value();
  in.preloadHighHex = txtHexH.Text();
  in.preloadLowHex = txtHexL.Text();
  in.frequencyText = lblHz.Caption();
  in.frequencyUnit = btnHertz.Caption();
  in.periodText = lblInterrupt.Caption();
  in.periodUnit = btnInterrupt.Caption();
  in.timeoutText = txtTimeout.Text();
  in.overheadText = txtOverhead.Text();
  in.prescalerBits = txtPreBits.Text();
  in.postscalerBits = txtPostBits.Text();
  in.prescalerBypass = PrescalerBypass_;
  in.foscDiv4 = chkFosc.Checked();
  in.tmr0Adjust = chkTMR0.Checked();
  in.pr2Adjust = chkPR2.Checked();
  in.counterMode = values_.CounterMode;
  in.device = Device_;
  const bool unchanged = listingsBuilt_ && in == listingInputs_[builtInputs_] &&
                         values_.LanguageTokens == builtTokens_;
  if (!unchanged) {
    if (!output::BuildListings(in, values_.LanguageTokens, listings_)) {
      return;
    }
    builtInputs_ = reading;
    builtTokens_ = values_.LanguageTokens;
    listingsBuilt_ = true;
  }
  for (std::size_t i = 0; i < txtTimer.size() && i < listings_.size(); ++i) {
    txtTimer[i].SetText(listings_[i]);
  }
}

void frmCalculator::ApplyLanguage() {
  const int index = cbComment.ListIndex();
  if (index < 0 || index >= static_cast<int>(output::kLanguages.size())) {
    return;
  }
  values_.LanguageTokens = output::kLanguages[static_cast<std::size_t>(index)].tokens;
}

void frmCalculator::cbComment_Click() {
  ApplyLanguage();
  Recalculate();
}

}  // namespace tw::ui
