#include <algorithm>
#include <optional>

#include "core/NumberFormat.h"
#include "search/Search.h"
#include "timers/TimerCatalogue.h"
#include "ui/frmCalculator.h"

namespace tw::ui {

namespace {

MessageIcon ToMessageIcon(search::MessageIcon icon) {
  return icon == search::MessageIcon::Information ? MessageIcon::Information
                                                  : MessageIcon::Critical;
}

// The number a search box holds. Its change handling lets nothing but numbers (or "0" for an
// empty text) stay there, so anything unreadable can only mean 0.
double SearchBoxNumber(const TextBox& box) {
  return core::ParseNumber(box.Text()).value_or(0);
}

// Keeps a search box numeric and the two boxes exclusive. Each replacement runs the box's own
// handling once more, nested; the outer run then goes on with the replaced text.
void KeepSearchBoxNumeric(TextBox& box, TextBox& other) {
  if (!core::IsNumericOrEmpty(box.Text())) {
    box.SetText("0");
  }
  if (box.Text().empty()) {
    box.SetText("0");
  }
  if (box.Text() != "0") {
    other.SetText("0");
  }
}

}  // namespace

bool frmCalculator::CountsToMatch() const {
  const timers::TimerEntry* entry = timers::FindTimer(CurrentTimer_);
  return entry != nullptr && entry->countsToMatch;
}

search::LimitInputs frmCalculator::CurrentLimitInputs() const {
  return {OscillatorHz_,     chkFosc.Checked(),
          cbPre.ItemCount(), core::RegisterRange(values_.CounterMode),
          sl1.Max(),         result_.TimerClockHz,
          CountsToMatch()};
}

void frmCalculator::ComputeLowerLimits() {
  search::ComputeLowerLimits(CurrentLimitInputs(), limits_);
}

void frmCalculator::ComputeUpperLimits() {
  search::ComputeUpperLimits(CurrentLimitInputs(), limits_);
}

void frmCalculator::cmdSearch_Click() {
  WithdrawCloserCandidate();
  // The search's own recalculations leave the offer to its end.
  searching_ = true;
  struct EndOfSearch {
    bool& searching;
    ~EndOfSearch() { searching = false; }
  } end{searching_};
  // A text comparison on purpose: "0.0" or "00" is something to search for.
  if (txtSearchInt.Text() != "0") {
    SearchByPeriod();
  }
  if (txtSearchFreq.Text() != "0") {
    SearchByFrequency();
  }
  SelectWholeText(txtSearchInt);
}

void frmCalculator::SearchByPeriod() {
  const double factor = search::PeriodUnitFactor(btnSearchInt.Caption());
  ComputeLowerLimits();
  ComputeUpperLimits();

  search::PeriodSearchInputs in{};
  in.wantedNs = SearchBoxNumber(txtSearchInt) * factor;
  in.limits = limits_;
  in.prescalerListSize = cbPre.ItemCount();
  in.matchTimer = CountsToMatch();
  in.registerRange = core::RegisterRange(values_.CounterMode);
  in.sliderMax = sl1.Max();
  in.selectedPrescaler = cbPre.ListIndex();
  in.selectedPostscaler = cbPost.ListIndex() < 0 ? 0 : cbPost.ListIndex();
  in.useScaler = chkUseScaler.Checked();
  const search::PeriodSearchResult found = search::SearchByPeriod(in);

  if (found.failure) {
    Message(found.failure->text, ToMessageIcon(found.failure->icon));
    if (found.resetBox) {
      txtSearchInt.SetText("0");
    }
    return;
  }

  // Each list selection recalculates on its own; the postscaler comes first so that the
  // prescaler's recalculation already sees the whole result in place.
  if (found.postscalerIndex) {
    cbPost.SetListIndex(*found.postscalerIndex);
  }
  sl1.SetValue(static_cast<int>(found.registerValue));
  cbPre.SetListIndex(found.prescalerIndex);
  Recalculate();

  const double shown = core::ReadDisplayedNumber(lblInterrupt.Caption()) * values_.TimeDivisor;
  // A value that had to be brought into the slider's range is never what was asked for, even
  // if the shown period happens to round to it.
  if (found.clamped || in.wantedNs != shown) {
    if (!found.clamped && SetExactRegisterValue(search::WantedKind::Period)) {
      return;
    }
    const search::SearchMessage inexact = search::NoExactMatchMessage();
    Message(inexact.text, ToMessageIcon(inexact.icon));
    OfferCloserCandidate();
  }
}

void frmCalculator::SearchByFrequency() {
  const double factor = search::FrequencyUnitFactor(btnSearchHertz.Caption());

  // The limits stay those of the last recalculation: the scalers in force decide the counts.
  search::FrequencySearchInputs in{};
  in.wantedHz = SearchBoxNumber(txtSearchFreq) * factor;
  in.limits = limits_;
  in.prescalerListSize = cbPre.ItemCount();
  in.matchTimer = CountsToMatch();
  in.registerRange = core::RegisterRange(values_.CounterMode);
  in.sliderMax = sl1.Max();
  const search::FrequencySearchResult found = search::SearchByFrequency(in);

  if (found.failure) {
    Message(found.failure->text, ToMessageIcon(found.failure->icon));
    if (found.resetBox) {
      txtSearchFreq.SetText("0");
    }
    return;
  }

  sl1.SetValue(static_cast<int>(found.registerValue));
  Recalculate();

  const double shown = core::ReadDisplayedNumber(lblHz.Caption()) * values_.FrequencyDivisor;
  if (found.clamped || in.wantedHz != shown) {
    if (!found.clamped && SetExactRegisterValue(search::WantedKind::Frequency)) {
      return;
    }
    const search::SearchMessage inexact = search::NoExactMatchMessage();
    Message(inexact.text, ToMessageIcon(inexact.icon));
    OfferCloserCandidate();
  }
}

bool frmCalculator::SetExactRegisterValue(search::WantedKind kind) {
  // The search's register value leaves the ISR cycles and the adjustments out, so beside them
  // it can miss where the window's own formula has an exact value at the scalers it chose.
  std::optional<search::CandidateInputs> in = CurrentCandidateInputs();
  if (!in || in->kind != kind) {
    return false;
  }
  in->rankByChip = false;
  const search::Candidate exact = search::CandidateAt(
      *in, cbPre.ListIndex(), CountsToMatch() ? std::max(cbPost.ListIndex(), 0) : 0);
  if (!exact.exact || exact.registerValue == sl1.Value()) {
    return false;
  }
  sl1.SetValue(static_cast<int>(exact.registerValue));
  Recalculate();
  return true;
}

void frmCalculator::txtSearchInt_Change() {
  KeepSearchBoxNumeric(txtSearchInt, txtSearchFreq);
  // The chip line aims at the wanted figure.
  ShowChip();
}

void frmCalculator::txtSearchFreq_Change() {
  KeepSearchBoxNumeric(txtSearchFreq, txtSearchInt);
  ShowChip();
}

}  // namespace tw::ui
