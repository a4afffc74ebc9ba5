#include <cmath>

#include "core/NumberFormat.h"
#include "search/Search.h"
#include "timers/TimerCatalogue.h"
#include "ui/frmCalculator.h"

namespace tw::ui {

namespace {

constexpr const char* kNothingWanted =
    "Type a wanted period or frequency in the search boxes first.";

// The number a search box holds; its change handling keeps anything else out.
double SearchBoxNumber(const TextBox& box) {
  return core::ParseNumber(box.Text()).value_or(0);
}

bool Wanted(const TextBox& box) {
  // The same text comparison as SEARCH's: "0.0" is something to look for.
  return box.Text() != "0";
}

// An exact row shows a plain 0; any other error keeps its decimals, so that a tiny error never
// reads as none. A "+" marks a result longer (or higher) than wanted.
std::string ErrorText(double error, bool exact, std::string_view pattern) {
  if (exact) {
    return "0";
  }
  std::string text = core::FormatPattern(error, pattern);
  if (error > 0 && std::isfinite(error)) {
    text.insert(0, "+");
  }
  return text;
}

}  // namespace

void frmCalculator::cmdCandidates_Click() {
  if (dialogs_ != nullptr) {
    dialogs_->ShowCandidates();
  }
}

std::optional<search::CandidateInputs> frmCalculator::CurrentCandidateInputs() const {
  search::CandidateInputs in;
  if (Wanted(txtSearchInt)) {
    in.kind = search::WantedKind::Period;
    in.wanted = SearchBoxNumber(txtSearchInt) * search::PeriodUnitFactor(btnSearchInt.Caption());
  } else if (Wanted(txtSearchFreq)) {
    in.kind = search::WantedKind::Frequency;
    in.wanted =
        SearchBoxNumber(txtSearchFreq) * search::FrequencyUnitFactor(btnSearchHertz.Caption());
  } else {
    return std::nullopt;
  }
  in.oscillatorHz = OscillatorHz_;
  in.foscDiv4 = chkFosc.Checked();
  in.prescalerListSize = cbPre.ItemCount();
  in.matchTimer = CountsToMatch();
  in.registerRange = core::RegisterRange(values_.CounterMode);
  in.sliderMax = sl1.Max();
  in.isrTimeout = NumberInBox(txtTimeout);
  in.isrOverhead = NumberInBox(txtOverhead);
  in.tmr0Adjust = chkTMR0.Checked();
  in.pr2Adjust = chkPR2.Checked();
  in.selectedPrescaler = cbPre.ListIndex() < 0 ? 0 : cbPre.ListIndex();
  in.selectedPostscaler = cbPost.ListIndex() < 0 ? 0 : cbPost.ListIndex();
  in.useScaler = chkUseScaler.Checked();
  in.series = SelectedSeries();
  in.device = Device_;
  in.timer = CurrentTimer_;
  in.rankByChip = chkRankByChip.Checked();
  return in;
}

std::optional<search::CandidateTable> frmCalculator::ListCandidates() const {
  const std::optional<search::CandidateInputs> in = CurrentCandidateInputs();
  if (!in) {
    return std::nullopt;
  }
  return search::ListCandidates(*in);
}

void frmCalculator::ApplyCandidate(const search::Candidate& row) {
  if (row.prescalerIndex < 0 || row.prescalerIndex >= cbPre.ItemCount()) {
    return;
  }
  // The search's own order: each list selection recalculates, the postscaler first, so that
  // the prescaler's recalculation already finds the whole setting in place.
  // A timer that counts to a match has a postscaler, however long its device's prescaler list.
  if (CountsToMatch() && row.postscalerIndex >= 0 && row.postscalerIndex < cbPost.ItemCount()) {
    cbPost.SetListIndex(row.postscalerIndex);
  }
  sl1.SetValue(static_cast<int>(row.registerValue));
  cbPre.SetListIndex(row.prescalerIndex);
  Recalculate();
}

std::string frmCalculator::WantedText() const {
  const std::optional<search::CandidateInputs> in = CurrentCandidateInputs();
  if (!in || !(in->wanted > 0) || !std::isfinite(in->wanted)) {
    return {};
  }
  const bool period = in->kind == search::WantedKind::Period;
  const TextBox& box = period ? txtSearchInt : txtSearchFreq;
  const CommandButton& unit = period ? btnSearchInt : btnSearchHertz;
  return core::NumberText(SearchBoxNumber(box)) + " " + unit.Caption();
}

std::string frmCalculator::CandidatesHeading() const {
  const std::string wanted = WantedText();
  return wanted.empty() ? kNothingWanted : "Candidates for " + wanted;
}

frmCalculator::CandidateTexts frmCalculator::ShowCandidate(const search::CandidateTable& table,
                                                           std::size_t row) const {
  const search::Candidate& candidate = table.rows.at(row);
  CandidateTexts texts;
  texts.prescaler = search::ScalerText(candidate.prescalerRatio);
  if (table.hasPostscaler) {
    texts.postscaler = search::ScalerText(candidate.postscalerRatio);
  }
  texts.decimal = std::to_string(candidate.registerValue);
  texts.hex = search::RegisterHexText(candidate.registerValue);
  texts.period = core::FormatPattern(candidate.periodNs / values_.TimeDivisor, PeriodPattern());
  texts.frequency =
      core::FormatPattern(candidate.frequencyHz / values_.FrequencyDivisor, kFrequencyPattern);
  texts.errorPercent = ErrorText(candidate.errorPercent, candidate.exact, "#,##0.0000");
  texts.errorPpm = ErrorText(candidate.errorPpm, candidate.exact, "#,##0.0");
  if (candidate.chipPeriodNs) {
    texts.chipPeriod =
        core::FormatPattern(*candidate.chipPeriodNs / values_.TimeDivisor, PeriodPattern());
  } else {
    texts.chipPeriod = "none";
  }
  if (candidate.chipErrorPercent) {
    texts.chipErrorPercent =
        ErrorText(*candidate.chipErrorPercent, *candidate.chipErrorPercent == 0, "#,##0.0000");
  }

  if (candidate.searchPick) {
    texts.note = "SEARCH";
    // The search leaves the ISR cycles and the adjustments out of its register value.
    if (table.searchRegisterValue != candidate.registerValue) {
      texts.note += " sets " + std::to_string(table.searchRegisterValue);
    }
  }
  if (candidate.clamped) {
    texts.note += texts.note.empty() ? "at limit" : ", at limit";
  }
  return texts;
}

void frmCalculator::OfferCloserCandidate() {
  const std::optional<search::CandidateTable> table = ListCandidates();
  if (!table || table->rows.empty() || !(table->wanted > 0)) {
    return;
  }
  // How far the result now shown lies from the wanted value, as the candidates count it.
  const bool period = table->kind == search::WantedKind::Period;
  const double shown = period ? result_.InterruptPeriod * values_.TimeDivisor
                              : result_.InterruptFrequency * values_.FrequencyDivisor;
  const double shownError = std::fabs(shown - table->wanted) / table->wanted * 100;
  // The rows come smallest error first.
  const search::Candidate& best = table->rows.front();
  const bool inForce = best.prescalerIndex == cbPre.ListIndex() &&
                       (!table->hasPostscaler || best.postscalerIndex == cbPost.ListIndex()) &&
                       best.registerValue == sl1.Value();
  const bool closer = std::fabs(best.errorPercent) < shownError * (1 - 1e-9);
  if (inForce || !(best.exact || closer) || !std::isfinite(shownError)) {
    return;
  }
  const CandidateTexts texts = ShowCandidate(*table, 0);
  std::string line = best.exact ? "An exact setting exists: " : "A closer setting exists: ";
  line += "prescaler " + texts.prescaler;
  if (table->hasPostscaler) {
    line += ", postscaler " + texts.postscaler + ", " + timers::PreloadCaption(CurrentTimer_) +
            " " + texts.decimal;
  } else {
    line += ", preload " + texts.decimal;
  }
  if (!best.exact) {
    line += " (" + texts.errorPercent + " %)";
  }
  closer_ = best;
  lblCloser.SetCaption(line);
  lblCloser.SetVisible(true);
  cmdApplyCloser.SetVisible(true);
}

void frmCalculator::WithdrawCloserCandidate() {
  if (!closer_) {
    return;
  }
  closer_.reset();
  lblCloser.SetVisible(false);
  cmdApplyCloser.SetVisible(false);
  lblCloser.SetCaption("");
}

void frmCalculator::cmdApplyCloser_Click() {
  if (!closer_) {
    return;
  }
  const search::Candidate row = *closer_;
  WithdrawCloserCandidate();
  ApplyCandidate(row);
}

}  // namespace tw::ui
