// Every candidate of the search on the main window: the table built from the window's inputs,
// the texts its front ends show, and applying a row as the search applies its own.
#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CalculatorFixture.h"

namespace tw::ui {
namespace {

const std::string kNothingWanted = "Type a wanted period or frequency in the search boxes first.";

search::CandidateTable TableOf(const frmCalculator& form) {
  const std::optional<search::CandidateTable> table = form.ListCandidates();
  if (!table) {
    ADD_FAILURE() << "no candidates";
    return {};
  }
  return *table;
}

TEST_F(CalculatorTest, Timer2OneMsAt20MHzListsTheExactSearchResultFirst) {
  form.opFreq[k20MHz].UserClick();
  form.opTmr[2].UserClick();
  form.txtSearchInt.UserEdit("1000000");

  const search::CandidateTable table = TableOf(form);
  ASSERT_EQ(table.rows.size(), 48u);  // 3 prescalers x 16 postscalers
  ASSERT_EQ(table.searchRow, 0);
  const frmCalculator::CandidateTexts best = form.ShowCandidate(table, 0);
  EXPECT_EQ(best.prescaler, "1:4");
  EXPECT_EQ(best.postscaler, "1:5");
  EXPECT_EQ(best.decimal, "250");
  EXPECT_EQ(best.hex, "FA");
  EXPECT_EQ(best.period, "1,000,000");
  EXPECT_EQ(best.frequency, "1,000.00");
  EXPECT_EQ(best.errorPercent, "0");
  EXPECT_EQ(best.errorPpm, "0");
  EXPECT_EQ(best.note, "SEARCH");
  EXPECT_TRUE(table.rows[0].exact);
  EXPECT_EQ(form.CandidatesHeading(), "Candidates for 1000000 ns");

  // Listing the candidates changes nothing on the window.
  EXPECT_EQ(form.cbPre.Text(), "1:1");
  EXPECT_EQ(form.sl1.Value(), 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CalculatorTest, CandidatesTakeEveryInputOfTheWindow) {
  form.opFreq[k4MHz].UserClick();
  form.opPIC18.UserClick();
  form.opMode[1].UserClick();
  TickFosc(form);
  form.cbPre.UserSelect(3);
  form.chkTMR0.UserClick();
  form.txtOverhead.UserEdit("5");
  form.txtTimeout.UserEdit("3");
  form.chkUseScaler.UserClick();
  form.btnSearchHertz.UserClick();
  form.txtSearchFreq.UserEdit("0.03");

  const std::optional<search::CandidateInputs> in = form.CurrentCandidateInputs();
  ASSERT_TRUE(in.has_value());
  EXPECT_EQ(in->kind, search::WantedKind::Frequency);
  EXPECT_DOUBLE_EQ(in->wanted, 30.0);  // 0.03 kHz
  EXPECT_EQ(in->oscillatorHz, 4e6);
  EXPECT_TRUE(in->foscDiv4);
  EXPECT_EQ(in->prescalerListSize, 9);
  EXPECT_EQ(in->registerRange, 65536.0);
  EXPECT_EQ(in->sliderMax, 65535);
  EXPECT_EQ(in->isrTimeout, 3.0);
  EXPECT_EQ(in->isrOverhead, 5.0);
  EXPECT_TRUE(in->tmr0Adjust);
  EXPECT_FALSE(in->pr2Adjust);
  EXPECT_EQ(in->selectedPrescaler, 3);
  EXPECT_TRUE(in->useScaler);
  EXPECT_EQ(form.CandidatesHeading(), "Candidates for 0.03 kHz");

  // The ISR cycles and the adjustment enter each row's value, not the search's: where the row is
  // not exact either (4166.7 counts), its row says what SEARCH would set instead.
  const search::CandidateTable table = TableOf(form);
  ASSERT_GE(table.searchRow, 0);
  const search::Candidate& pick = table.rows[static_cast<std::size_t>(table.searchRow)];
  EXPECT_EQ(pick.prescalerRatio, 8);
  EXPECT_FALSE(pick.exact);
  EXPECT_NE(pick.registerValue, table.searchRegisterValue);
  EXPECT_EQ(form.ShowCandidate(table, static_cast<std::size_t>(table.searchRow)).note,
            "SEARCH sets " + std::to_string(table.searchRegisterValue));
}

TEST_F(CalculatorTest, CandidateTextsFollowTheUnitButtons) {
  SetUpTimer(form, k4MHz, 0);
  form.btnSearchInt.UserClick();  // both period buttons: "µs"
  form.btnHertz.UserClick();      // both frequency buttons: "kHz"
  form.txtSearchInt.UserEdit("1000");

  const search::CandidateTable table = TableOf(form);
  EXPECT_EQ(table.kind, search::WantedKind::Period);
  EXPECT_EQ(table.wanted, 1e6);
  EXPECT_EQ(form.CandidatesHeading(), "Candidates for 1000 \xC2\xB5s");
  ASSERT_EQ(table.searchRow, 0);
  const frmCalculator::CandidateTexts best = form.ShowCandidate(table, 0);
  EXPECT_EQ(best.prescaler, "1:4");
  EXPECT_EQ(best.postscaler, "");  // Timer0 has none
  EXPECT_EQ(best.decimal, "6");
  EXPECT_EQ(best.hex, "6");
  EXPECT_EQ(best.period, "1,000.00");
  EXPECT_EQ(best.frequency, "1.00");
}

TEST_F(CalculatorTest, NoCandidatesWithoutAWantedValue) {
  EXPECT_FALSE(form.ListCandidates().has_value());
  EXPECT_EQ(form.CandidatesHeading(), kNothingWanted);

  // "0.0" is something to search for, as for SEARCH, but no value to list candidates for.
  form.txtSearchInt.UserEdit("0.0");
  ASSERT_TRUE(form.ListCandidates().has_value());
  EXPECT_TRUE(form.ListCandidates()->rows.empty());
  EXPECT_EQ(form.CandidatesHeading(), kNothingWanted);
}

// ---- beyond every candidate's range ----

struct ClampedCase {
  std::string name;
  std::string wanted;  // ns, Timer0 8-bit at 4 MHz with Fosc/4: 1 us .. 65.536 ms
  long value;          // every row's register value
  std::string bestPrescaler;
  std::string bestError;
  std::string bestPpm;
  std::string searchMessage;  // the start of what SEARCH would say instead
};

void PrintTo(const ClampedCase& row, std::ostream* os) {
  *os << row.name;
}

class ClampedCandidatesTest : public CalculatorTest,
                              public ::testing::WithParamInterface<ClampedCase> {};

TEST_P(ClampedCandidatesTest, EveryRowStopsAtTheRegistersLimitWithItsError) {
  const ClampedCase& row = GetParam();
  SetUpTimer(form, k4MHz, 0);
  form.txtSearchInt.UserEdit(row.wanted);
  messages.shown.clear();

  const search::CandidateTable table = TableOf(form);
  ASSERT_EQ(table.rows.size(), 9u);
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(table.rows[i].clamped);
    EXPECT_FALSE(table.rows[i].exact);
    EXPECT_EQ(table.rows[i].registerValue, row.value);
    EXPECT_EQ(form.ShowCandidate(table, i).note, "at limit");
  }
  const frmCalculator::CandidateTexts best = form.ShowCandidate(table, 0);
  EXPECT_EQ(best.prescaler, row.bestPrescaler);
  EXPECT_EQ(best.errorPercent, row.bestError);
  EXPECT_EQ(best.errorPpm, row.bestPpm);

  // SEARCH would refuse the value; listing the candidates neither says so nor clears the box.
  EXPECT_EQ(table.searchRow, -1);
  ASSERT_TRUE(table.searchFailure.has_value());
  EXPECT_EQ(table.searchFailure->text.rfind(row.searchMessage, 0), 0u) << table.searchFailure->text;
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(form.txtSearchInt.Text(), row.wanted);
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, ClampedCandidatesTest,
    ::testing::Values(
        // The longest row, 1:256 with the full 256 counts, is 65.536 ms: 34.464 % short.
        ClampedCase{"AboveTheLongestPeriod", "100000000", 0, "1:256", "-34.4640", "-344,640.0",
                    "Number input is higher than max. interrupt."},
        // The shortest row, 1:1 with a single count, is 1 us: twice the wanted 500 ns.
        ClampedCase{"BelowTheShortestPeriod", "500", 255, "1:1", "+100.0000", "+1,000,000.0",
                    "Number input is lower than min. interrupt."}),
    [](const ::testing::TestParamInfo<ClampedCase>& info) { return info.param.name; });

// ---- applying a row ----

struct ApplyCase {
  std::string name;
  int preset;
  int timer;
  Action extra;  // more inputs before the wanted value, may be empty
  bool frequency;
  std::string wanted;
};

void PrintTo(const ApplyCase& row, std::ostream* os) {
  *os << row.name;
}

class ApplyCandidateTest : public CalculatorTest, public ::testing::WithParamInterface<ApplyCase> {
 protected:
  void Prepare(frmCalculator& window) const {
    const ApplyCase& row = GetParam();
    SetUpTimer(window, row.preset, row.timer);
    if (row.extra) {
      row.extra(window);
    }
    (row.frequency ? window.txtSearchFreq : window.txtSearchInt).UserEdit(row.wanted);
  }
};

TEST_P(ApplyCandidateTest, ApplyingSearchsRowSetsWhatSearchSets) {
  ProgramValues searchedValues = StartUpValues();
  RecordingMessageBox searchedMessages;
  frmCalculator searched{searchedValues, searchedMessages};
  searched.Form_Load();
  Prepare(searched);
  searched.cmdSearch.UserClick();

  Prepare(form);
  const search::CandidateTable table = TableOf(form);
  ASSERT_GE(table.searchRow, 0);
  const search::Candidate& pick = table.rows[static_cast<std::size_t>(table.searchRow)];
  ASSERT_EQ(pick.registerValue, table.searchRegisterValue);
  messages.shown.clear();
  form.ApplyCandidate(pick);

  EXPECT_EQ(form.cbPre.Text(), searched.cbPre.Text());
  EXPECT_EQ(form.cbPost.Text(), searched.cbPost.Text());
  EXPECT_EQ(form.sl1.Value(), searched.sl1.Value());
  EXPECT_EQ(form.txtRegVal.Text(), searched.txtRegVal.Text());
  EXPECT_EQ(form.txtPreBits.Text(), searched.txtPreBits.Text());
  EXPECT_EQ(form.lblInterrupt.Caption(), searched.lblInterrupt.Caption());
  EXPECT_EQ(form.lblHz.Caption(), searched.lblHz.Caption());
  for (std::size_t i = 0; i < form.txtTimer.size(); ++i) {
    EXPECT_EQ(form.txtTimer[i].Text(), searched.txtTimer[i].Text()) << i;
  }
  // The user chose the row with its error in view: no message, whatever SEARCH says.
  EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, ApplyCandidateTest,
    ::testing::Values(ApplyCase{"Timer2_20MHz_1ms", k20MHz, 2, {}, false, "1000000"},
                      ApplyCase{"Timer0_4MHz_1ms", k4MHz, 0, {}, false, "1000000"},
                      // SEARCH walks past 1:1, whose full range is exactly the wanted period.
                      ApplyCase{"Timer0_20MHz_FullRangeAt1to1", k20MHz, 0, {}, false, "51200"},
                      ApplyCase{"Timer0_4MHz_Inexact", k4MHz, 0, {}, false, "1001"},
                      ApplyCase{"Timer1_4MHz_100ms", k4MHz, 1, {}, false, "100000000"},
                      ApplyCase{"Timer2_UseScaler_KeepsBothScalers", k4MHz, 2,
                                [](frmCalculator& form) {
                                  form.cbPre.UserSelect(1);
                                  form.cbPost.UserSelect(4);
                                  form.chkUseScaler.UserClick();
                                },
                                false, "1000000"},
                      ApplyCase{"Frequency_Timer0_1kHzAt1to4", k4MHz, 0,
                                [](frmCalculator& form) { form.cbPre.UserSelect(2); }, true,
                                "1000"}),
    [](const ::testing::TestParamInfo<ApplyCase>& info) { return info.param.name; });

TEST_F(CalculatorTest, ApplyingAnotherRowSetsItsOwnScalers) {
  form.opFreq[k20MHz].UserClick();
  form.opTmr[2].UserClick();
  form.txtSearchInt.UserEdit("1000000");
  const search::CandidateTable table = TableOf(form);
  ASSERT_GE(table.rows.size(), 2u);

  // The other exact pair: 1:4 with 1:10 and 125 counts.
  form.ApplyCandidate(table.rows[1]);
  EXPECT_EQ(form.cbPre.Text(), "1:4");
  EXPECT_EQ(form.cbPost.Text(), "1:10");
  EXPECT_EQ(form.txtPostBits.Text(), "1001");
  EXPECT_EQ(form.sl1.Value(), 125);
  EXPECT_EQ(form.lblInterrupt.Caption(), "1,000,000");
  EXPECT_EQ(form.txtSearchInt.Text(), "1000000");

  // A clamped row is applied as listed: 1:1 with 1:1 counts at most 255 of 200 ns.
  const auto slowest = std::find_if(table.rows.begin(), table.rows.end(), [](const auto& row) {
    return row.prescalerRatio == 1 && row.postscalerRatio == 1;
  });
  ASSERT_NE(slowest, table.rows.end());
  EXPECT_TRUE(slowest->clamped);
  form.ApplyCandidate(*slowest);
  EXPECT_EQ(form.cbPre.Text(), "1:1");
  EXPECT_EQ(form.cbPost.Text(), "1:1");
  EXPECT_EQ(form.sl1.Value(), 255);
  EXPECT_EQ(form.lblInterrupt.Caption(), "51,000");
}

// ---- the button ----

class RecordingDialogs : public DialogHost {
 public:
  void ShowAbout() override {}
  void ShowOscModes() override {}
  void ShowSourceCode(SourceLanguage) override {}
  void ShowCandidates() override { ++candidates; }
  int candidates = 0;
};

TEST(CandidatesButton, SitsInTheSearchFrameAndAsksForTheDialog) {
  ProgramValues values;
  RecordingMessageBox messages;
  RecordingDialogs dialogs;
  frmCalculator form{values, messages, &dialogs};
  form.Form_Load();

  EXPECT_EQ(form.cmdCandidates.Caption(), "All candidates...");
  EXPECT_TRUE(form.cmdCandidates.Visible());
  EXPECT_TRUE(form.cmdCandidates.Enabled());
  const std::vector<Control*>& controls = form.Controls();
  const auto at = std::find(controls.begin(), controls.end(), &form.cmdCandidates);
  ASSERT_NE(at, controls.end());
  // Beside "SEARCH", as the window shows it and the Tab key reaches it.
  EXPECT_EQ(*(at - 1), &form.cmdSearch);
  EXPECT_EQ(*(at + 1), &form.cmdProgram);
  EXPECT_EQ(*(at + 2), &form.cmdPwm);
  EXPECT_EQ(*(at + 3), &form.txtSearchInt);

  // With both boxes at "0" the dialog still opens: it says what to type.
  EXPECT_TRUE(form.cmdCandidates.UserClick());
  EXPECT_EQ(dialogs.candidates, 1);
  EXPECT_TRUE(messages.shown.empty());
}

// After SEARCH: the line that offers a closer row of every candidate, and its Apply button.
struct CloserCase {
  const char* name;
  int preset;
  int timer;
  const char* period;     // typed into the period search box, or null
  const char* frequency;  // typed into the frequency search box, or null
  bool inexact;           // SEARCH says "No exact match found!"
  const char* offer;      // the line shown afterwards; empty for none
};

std::ostream& operator<<(std::ostream& out, const CloserCase& c) {
  return out << c.name;
}

class CloserCandidateTest : public CalculatorTest,
                            public ::testing::WithParamInterface<CloserCase> {};

TEST_P(CloserCandidateTest, OffersTheBestRowOnlyWhenItBeatsTheResultShown) {
  const CloserCase& c = GetParam();
  form.opFreq[static_cast<std::size_t>(c.preset)].UserClick();
  form.opTmr[static_cast<std::size_t>(c.timer)].UserClick();
  TextBox& box = c.period != nullptr ? form.txtSearchInt : form.txtSearchFreq;
  box.UserEdit(c.period != nullptr ? c.period : c.frequency);
  form.cmdSearch.UserClick();

  EXPECT_EQ(messages.shown.size(), c.inexact ? 1u : 0u);
  const bool offered = *c.offer != '\0';
  EXPECT_EQ(form.lblCloser.Visible(), offered);
  EXPECT_EQ(form.cmdApplyCloser.Visible(), offered);
  EXPECT_EQ(form.lblCloser.Caption(), c.offer);
  if (!offered) {
    return;
  }
  // Apply sets the best row of the table, silently, and the offer goes.
  const search::CandidateTable table = TableOf(form);
  const search::Candidate best = table.rows.front();
  EXPECT_TRUE(form.cmdApplyCloser.UserClick());
  EXPECT_EQ(form.cbPre.ListIndex(), best.prescalerIndex);
  EXPECT_EQ(form.sl1.Value(), best.registerValue);
  if (table.hasPostscaler) {
    EXPECT_EQ(form.cbPost.ListIndex(), best.postscalerIndex);
  }
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_FALSE(form.lblCloser.Visible());
  EXPECT_FALSE(form.cmdApplyCloser.Visible());
  // The table now has the row in force at its top: a new search offers nothing better.
  EXPECT_TRUE(TableOf(form).rows.front().exact || !best.exact);
}

INSTANTIATE_TEST_SUITE_P(
    Searches, CloserCandidateTest,
    ::testing::Values(
        // The frequency search keeps the scalers: at 1:1 Timer0 cannot slow to 1 kHz.
        CloserCase{"Timer0FrequencyKeepsScalers", k4MHz, 0, nullptr, "1000", true,
                   "An exact setting exists: prescaler 1:16, preload 6"},
        CloserCase{"Timer2FrequencyCloser", k20MHz, 2, nullptr, "3000", true,
                   "A closer setting exists: prescaler 1:1, postscaler 1:7, PR2 238 (+0.0400 %)"},
        // Exact: no message, no offer.
        CloserCase{"Timer2PeriodExact", k20MHz, 2, "1000000", nullptr, false, ""},
        // Inexact, but the search already set the best row.
        CloserCase{"Timer0PeriodAlreadyBest", k4MHz, 0, "3333000", nullptr, true, ""}),
    [](const ::testing::TestParamInfo<CloserCase>& info) { return info.param.name; });

TEST_F(CalculatorTest, TheCloserOfferGoesWithTheNextChangeOrSearch) {
  form.txtSearchFreq.UserEdit("1000");
  form.cmdSearch.UserClick();
  ASSERT_TRUE(form.lblCloser.Visible());
  form.cmdSearch.UserClick();
  EXPECT_TRUE(form.lblCloser.Visible());
  EXPECT_EQ(messages.shown.size(), 2u);
  form.txtOverhead.UserEdit("3");
  EXPECT_FALSE(form.lblCloser.Visible());
  EXPECT_FALSE(form.cmdApplyCloser.Visible());
  EXPECT_EQ(form.lblCloser.Caption(), "");
  // Nothing to apply once withdrawn.
  const int preload = form.sl1.Value();
  EXPECT_FALSE(form.cmdApplyCloser.UserClick());
  EXPECT_EQ(form.sl1.Value(), preload);
}

}  // namespace
}  // namespace tw::ui
