// The configuration search on the main window: the limits it shows, the period and frequency
// searches with their messages, and the two search boxes, driven as a user would.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "CalculatorFixture.h"

namespace tw::ui {
namespace {

const std::string kNoExactMatch = "No exact match found! Setting nearest value.   ";

enum class Box { Period, Frequency };

TextBox& SearchBox(frmCalculator& form, Box box) {
  return box == Box::Period ? form.txtSearchInt : form.txtSearchFreq;
}

void Search(frmCalculator& form, Box box, const std::string& text) {
  SearchBox(form, box).UserEdit(text);
  form.cmdSearch.UserClick();
}

std::vector<std::string> Texts(const RecordingMessageBox& messages) {
  std::vector<std::string> texts;
  for (const RecordingMessageBox::Shown& shown : messages.shown) {
    texts.push_back(shown.text);
  }
  return texts;
}

// ---- limits ----

TEST_F(CalculatorTest, SearchLimitsFollowOscillatorFoscAndUnits) {
  EXPECT_EQ(form.lblMin.Caption(), "250");
  EXPECT_EQ(form.lblMax.Caption(), "16,384,000");

  form.chkFosc.UserClick();
  EXPECT_EQ(form.lblMin.Caption(), "1,000");
  EXPECT_EQ(form.lblMax.Caption(), "65,536,000");
  EXPECT_EQ(form.lblMinTxt.Caption(), "ns");
  EXPECT_EQ(form.lblMinFreq.Caption(), "15.26");
  EXPECT_EQ(form.lblMaxFreq.Caption(), "1,000,000.00");

  // The highest frequency is one count at the prescaler in force.
  form.cbPre.UserSelect(2);
  EXPECT_EQ(form.lblMaxFreq.Caption(), "250,000.00");

  form.btnSearchInt.UserClick();
  EXPECT_EQ(form.lblMinTxt.Caption(), "\xC2\xB5s");
  EXPECT_EQ(form.lblMin.Caption(), "1.00");
  EXPECT_EQ(form.lblMax.Caption(), "65,536.00");
}

// ---- searches that apply settings ----

struct AppliedCase {
  std::string name;
  int preset;
  int timer;
  Action extra;  // more inputs before the search, may be empty
  Box box;
  std::string wanted;
  std::string prescaler;
  std::string postscaler;  // checked for Timer2 only
  int preload;
  bool exact;
};

void PrintTo(const AppliedCase& row, std::ostream* os) {
  *os << row.name;
}

class AppliedSearchTest : public CalculatorTest,
                          public ::testing::WithParamInterface<AppliedCase> {};

TEST_P(AppliedSearchTest, AppliesScalersAndPreload) {
  const AppliedCase& row = GetParam();
  SetUpTimer(form, row.preset, row.timer);
  if (row.extra) {
    row.extra(form);
  }
  messages.shown.clear();

  Search(form, row.box, row.wanted);

  EXPECT_EQ(form.cbPre.Text(), row.prescaler);
  if (row.timer == 2) {
    EXPECT_EQ(form.cbPost.Text(), row.postscaler);
  }
  EXPECT_EQ(form.sl1.Value(), row.preload);
  EXPECT_EQ(form.txtRegVal.Text(), std::to_string(row.preload));
  // The wanted value stays in its box after a search that applied something.
  EXPECT_EQ(SearchBox(form, row.box).Text(), row.wanted);
  if (row.exact) {
    EXPECT_TRUE(messages.shown.empty()) << ::testing::PrintToString(Texts(messages));
  } else {
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kNoExactMatch);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(messages.shown[0].title, "Tickwright");
  }
}

const Action kSixteenBit = [](frmCalculator& form) {
  form.opPIC18.UserClick();
  form.opMode[1].UserClick();
};
const Action kUseScaler = [](frmCalculator& form) { form.chkUseScaler.UserClick(); };
const Action kPr2Adjust = [](frmCalculator& form) { form.chkPR2.UserClick(); };
const Action kTmr0Adjust = [](frmCalculator& form) { form.chkTMR0.UserClick(); };
Action IsrOverhead(std::string cycles) {
  return [=](frmCalculator& form) {
    form.txtOverhead.UserFocus();
    form.txtOverhead.UserEdit(cycles);
  };
}
Action Scalers(int prescaler, int postscaler, bool useScaler = false) {
  return [=](frmCalculator& form) {
    form.cbPre.UserSelect(prescaler);
    if (postscaler >= 0) {
      form.cbPost.UserSelect(postscaler);
    }
    if (useScaler) {
      form.chkUseScaler.UserClick();
    }
  };
}

INSTANTIATE_TEST_SUITE_P(
    Search, AppliedSearchTest,
    ::testing::Values(
        // 250 counts of 4 us.
        AppliedCase{"Timer0_4MHz_1ms", k4MHz, 0, {}, Box::Period, "1000000", "1:4", "", 6, true},
        // Exactly the full range at 1:1 goes to the next prescaler with half the count.
        AppliedCase{"Timer0_20MHz_FullRangeAt1to1",
                    k20MHz,
                    0,
                    {},
                    Box::Period,
                    "51200",
                    "1:2",
                    "",
                    128,
                    true},
        AppliedCase{"Timer0_20MHz_OneNsBelowMax",
                    k20MHz,
                    0,
                    {},
                    Box::Period,
                    "13107199",
                    "1:256",
                    "",
                    0,
                    false},
        AppliedCase{
            "Timer0_4MHz_Inexact", k4MHz, 0, {}, Box::Period, "1001", "1:1", "", 255, false},
        AppliedCase{"Timer0_16Bit_4MHz_100ms", k4MHz, 0, kSixteenBit, Box::Period, "100000000",
                    "1:2", "", 15536, true},
        AppliedCase{
            "Timer1_4MHz_100ms", k4MHz, 1, {}, Box::Period, "100000000", "1:2", "", 15536, true},
        // No postscaler fits at 1:1 (51200 ns x 16 is too short); at 1:4 the first is 1:5.
        AppliedCase{
            "Timer2_20MHz_1ms", k20MHz, 2, {}, Box::Period, "1000000", "1:4", "1:5", 250, true},
        // The nearest PR2 comes to 256, one past the slider: it is clamped to 255.
        AppliedCase{"Timer2_20MHz_JustBelowMax",
                    k20MHz,
                    2,
                    {},
                    Box::Period,
                    "13107199",
                    "1:16",
                    "1:16",
                    255,
                    false},
        AppliedCase{"Timer0_MicroSeconds_1ms", k4MHz, 0,
                    [](frmCalculator& form) { form.btnSearchInt.UserClick(); }, Box::Period, "1000",
                    "1:4", "", 6, true},
        AppliedCase{"UseScaler_Timer0_KeepsPrescaler", k4MHz, 0, Scalers(3, -1, true), Box::Period,
                    "1000000", "1:8", "", 131, true},
        AppliedCase{"UseScaler_Timer2_KeepsBothScalers", k4MHz, 2, Scalers(1, 4, true), Box::Period,
                    "1000000", "1:4", "1:5", 50, true},
        // 1000 counts of 1 us do not fit 8 bits at 1:1: the preload is clamped to 0.
        AppliedCase{"UseScaler_Timer0_Unreachable", k4MHz, 0, kUseScaler, Box::Period, "1000000",
                    "1:1", "", 0, false},
        AppliedCase{"Frequency_Timer0_1kHzKeeps1to4", k4MHz, 0, Scalers(2, -1), Box::Frequency,
                    "1000", "1:4", "", 6, true},
        AppliedCase{"Frequency_Timer0_InKilohertz", k4MHz, 0,
                    [](frmCalculator& form) {
                      form.btnSearchHertz.UserClick();
                      form.cbPre.UserSelect(2);
                    },
                    Box::Frequency, "1", "1:4", "", 6, true},
        AppliedCase{"Frequency_Timer2_KeepsBothScalers", k4MHz, 2, Scalers(1, 4), Box::Frequency,
                    "1000", "1:4", "1:5", 50, true},
        // The lowest accepted frequencies assume the largest scalers; at 1:1 the count does
        // not fit and is clamped, but the search is accepted.
        AppliedCase{"Frequency_Timer0_LowestAccepted",
                    k4MHz,
                    0,
                    {},
                    Box::Frequency,
                    "15.2587890625",
                    "1:1",
                    "",
                    0,
                    false},
        AppliedCase{"Frequency_Timer2_LowestAccepted",
                    k4MHz,
                    2,
                    {},
                    Box::Frequency,
                    "488.28125",
                    "1:1",
                    "1:1",
                    255,
                    false},
        // The search's own value leaves the adjustments and the ISR cycles out; where the
        // window's formula with them has an exact value at the same scalers, that one is set.
        AppliedCase{"Timer2_20MHz_1ms_Pr2AdjustCountsOneMore", k20MHz, 2, kPr2Adjust, Box::Period,
                    "1000000", "1:4", "1:5", 249, true},
        AppliedCase{"Timer0_4MHz_1ms_Tmr0AdjustTakesTwoOff", k4MHz, 0, kTmr0Adjust, Box::Period,
                    "1000000", "1:4", "", 8, true},
        AppliedCase{"Timer1_4MHz_10ms_IsrOverheadComesOff", k4MHz, 1, IsrOverhead("100"),
                    Box::Period, "10000000", "1:1", "", 55636, true},
        AppliedCase{"Frequency_Timer2_5kHz_Pr2Adjust", k20MHz, 2,
                    [](frmCalculator& form) {
                      Scalers(1, 4)(form);
                      kPr2Adjust(form);
                    },
                    Box::Frequency, "5000", "1:4", "1:5", 49, true},
        // No value is exact with them either: the search's own value stays.
        AppliedCase{"Timer0_4MHz_Inexact_Tmr0Adjust", k4MHz, 0, kTmr0Adjust, Box::Period, "1001",
                    "1:1", "", 255, false},
        AppliedCase{"Timer2_20MHz_JustBelowMax_Pr2Adjust", k20MHz, 2, kPr2Adjust, Box::Period,
                    "13107199", "1:16", "1:16", 255, false}),
    [](const ::testing::TestParamInfo<AppliedCase>& info) { return info.param.name; });

TEST_F(CalculatorTest, ClampedSearchReportsInexactEvenWhenThePeriodHappensToMatch) {
  SetUpTimer(form, k4MHz, 0);
  form.chkUseScaler.UserClick();
  // 44 cycles of overhead make the clamped preload 0 come out at exactly the wanted 300 us.
  form.txtOverhead.UserEdit("44");
  messages.shown.clear();

  Search(form, Box::Period, "300000");

  EXPECT_EQ(form.sl1.Value(), 0);
  EXPECT_EQ(form.lblInterrupt.Caption(), "300,000");
  EXPECT_EQ(Texts(messages), std::vector<std::string>{kNoExactMatch});
}

// ---- searches that end with a message ----

struct RejectedCase {
  std::string name;
  int preset;
  int timer;
  Box box;
  std::string wanted;
  std::string message;
  bool resetsBox;
};

void PrintTo(const RejectedCase& row, std::ostream* os) {
  *os << row.name;
}

class RejectedSearchTest : public CalculatorTest,
                           public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(RejectedSearchTest, ShowsMessageAndChangesNothing) {
  const RejectedCase& row = GetParam();
  SetUpTimer(form, row.preset, row.timer);
  // Settings away from the defaults, so that a search that changed them would show.
  form.cbPre.UserSelect(1);
  if (row.timer == 2) {
    form.cbPost.UserSelect(3);
  }
  form.sl1.UserMove(100);
  const std::string prescaler = form.cbPre.Text();
  const std::string postscaler = form.cbPost.Text();
  const std::string period = form.lblInterrupt.Caption();
  messages.shown.clear();

  Search(form, row.box, row.wanted);

  ASSERT_EQ(messages.shown.size(), 1u) << ::testing::PrintToString(Texts(messages));
  EXPECT_EQ(messages.shown[0].text, row.message);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);
  EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(messages.shown[0].title, "Tickwright");
  EXPECT_EQ(SearchBox(form, row.box).Text(), row.resetsBox ? "0" : row.wanted);
  EXPECT_EQ(form.cbPre.Text(), prescaler);
  EXPECT_EQ(form.cbPost.Text(), postscaler);
  EXPECT_EQ(form.sl1.Value(), 100);
  EXPECT_EQ(form.lblInterrupt.Caption(), period);
}

const std::string kPeriodTooHigh =
    "Number input is higher than max. interrupt.\r\nUse 16-Bit or counter in loop!";
const std::string kPeriodBelow1000 =
    "Number input is lower than min. interrupt.\r\nUse min. 1000 ns or higher";
const std::string kFrequencyTooHigh =
    "Number input is higher than max. frequency.\r\nUse 16-Bit, counter in loop or change "
    "scaler!";

INSTANTIATE_TEST_SUITE_P(
    Search, RejectedSearchTest,
    ::testing::Values(
        RejectedCase{"Period_AboveMax", k4MHz, 0, Box::Period, "65536001", kPeriodTooHigh, true},
        RejectedCase{"Period_BelowMin", k4MHz, 0, Box::Period, "500", kPeriodBelow1000, true},
        // Only the text "0" means nothing to search for.
        RejectedCase{"Period_ZeroPointZero", k4MHz, 0, Box::Period, "0.0", kPeriodBelow1000, true},
        RejectedCase{"Period_DoubleZero", k4MHz, 0, Box::Period, "00", kPeriodBelow1000, true},
        RejectedCase{"Period_Timer0_AtMax", k20MHz, 0, Box::Period, "13107200",
                     "Wrong input data !", false},
        RejectedCase{"Period_Timer2_AtMax", k20MHz, 2, Box::Period, "13107200",
                     "Wrong input data !", false},
        RejectedCase{"Period_Timer1_AtMax", k4MHz, 1, Box::Period, "524288000",
                     "Wrong input data !", false},
        // At 1:2 the highest frequency is 500 kHz.
        RejectedCase{"Frequency_AboveMax", k4MHz, 0, Box::Frequency, "500001", kFrequencyTooHigh,
                     true},
        RejectedCase{"Frequency_Timer0_BelowMin", k4MHz, 0, Box::Frequency, "15.2587890624",
                     "Number input is lower than min. frequency.\r\nUse min. 15.2587890625 Hz or "
                     "higher",
                     true},
        RejectedCase{"Frequency_Timer2_BelowMin", k4MHz, 2, Box::Frequency, "488.28124",
                     "Number input is lower than min. frequency.\r\nUse min. 488.28125 Hz or "
                     "higher",
                     true}),
    [](const ::testing::TestParamInfo<RejectedCase>& info) { return info.param.name; });

TEST_F(CalculatorTest, LowerLimitMessageGivesTheMinimumInNsWhateverTheUnit) {
  SetUpTimer(form, k4MHz, 0);
  form.btnSearchInt.UserClick();
  messages.shown.clear();

  Search(form, Box::Period, "0.5");

  EXPECT_EQ(Texts(messages), std::vector<std::string>{kPeriodBelow1000});
  EXPECT_EQ(form.txtSearchInt.Text(), "0");
}

// ---- the SEARCH button and the boxes ----

TEST_F(CalculatorTest, SearchWithBothBoxesZeroOnlySelectsThePeriodText) {
  form.sl1.UserMove(100);
  form.cbPre.UserSelect(3);
  messages.shown.clear();

  form.cmdSearch.UserClick();

  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(form.sl1.Value(), 100);
  EXPECT_EQ(form.cbPre.Text(), "1:8");
  EXPECT_EQ(form.txtSearchInt.SelStart(), 0);
  EXPECT_EQ(form.txtSearchInt.SelLength(), 1);
}

TEST_F(CalculatorTest, SearchSelectsThePeriodTextAfterwards) {
  SetUpTimer(form, k4MHz, 0);
  Search(form, Box::Period, "1000000");
  EXPECT_EQ(form.txtSearchInt.SelStart(), 0);
  EXPECT_EQ(form.txtSearchInt.SelLength(), 7);

  // Also after a frequency search, and after a rejected one.
  form.txtSearchFreq.UserEdit("1000");
  form.txtSearchInt.SetSelection(0, 0);
  form.cmdSearch.UserClick();
  EXPECT_EQ(form.txtSearchInt.SelLength(), 1);

  form.txtSearchInt.UserEdit("1");
  form.txtSearchInt.SetSelection(0, 0);
  form.cmdSearch.UserClick();
  EXPECT_EQ(form.txtSearchInt.Text(), "0");
  EXPECT_EQ(form.txtSearchInt.SelLength(), 1);
}

TEST_F(CalculatorTest, SearchBoxesStartAtZeroAndExcludeEachOther) {
  EXPECT_EQ(form.txtSearchInt.Text(), "0");
  EXPECT_EQ(form.txtSearchFreq.Text(), "0");
  EXPECT_EQ(form.btnSearchInt.Caption(), "ns");
  EXPECT_EQ(form.btnSearchHertz.Caption(), "Hz");

  form.txtSearchInt.UserEdit("200");
  form.txtSearchFreq.UserEdit("5");
  EXPECT_EQ(form.txtSearchFreq.Text(), "5");
  EXPECT_EQ(form.txtSearchInt.Text(), "0");

  form.txtSearchInt.UserEdit("1.5E3");
  EXPECT_EQ(form.txtSearchInt.Text(), "1.5E3");
  EXPECT_EQ(form.txtSearchFreq.Text(), "0");

  // A box set back to "0" leaves the other alone.
  form.txtSearchFreq.UserEdit("0");
  EXPECT_EQ(form.txtSearchInt.Text(), "1.5E3");
}

struct BoxTextCase {
  std::string name;
  std::string typed;
  std::string shown;
};

void PrintTo(const BoxTextCase& row, std::ostream* os) {
  *os << row.name;
}

class SearchBoxTextTest : public CalculatorTest,
                          public ::testing::WithParamInterface<BoxTextCase> {};

TEST_P(SearchBoxTextTest, KeepsBoxNumeric) {
  const BoxTextCase& row = GetParam();
  for (TextBox* box : {&form.txtSearchInt, &form.txtSearchFreq}) {
    SCOPED_TRACE(box->Name());
    TextBox& other = box == &form.txtSearchInt ? form.txtSearchFreq : form.txtSearchInt;
    other.UserEdit("7");
    box->UserEdit(row.typed);
    EXPECT_EQ(box->Text(), row.shown);
    // Only a wanted value clears the other box.
    EXPECT_EQ(other.Text(), row.shown == "0" ? "7" : "0");
    box->UserEdit("0");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Search, SearchBoxTextTest,
    ::testing::Values(BoxTextCase{"Letter", "a", "0"}, BoxTextCase{"TrailingLetter", "12a", "0"},
                      BoxTextCase{"Empty", "", "0"}, BoxTextCase{"Blanks", "  ", "0"},
                      BoxTextCase{"Comma", "1,5", "0"}, BoxTextCase{"Decimal", "0.25", "0.25"},
                      BoxTextCase{"Exponent", "1e6", "1e6"}),
    [](const ::testing::TestParamInfo<BoxTextCase>& info) { return info.param.name; });

TEST_F(CalculatorTest, DeletingTheWantedValueLeavesZero) {
  form.txtSearchInt.UserEdit("1000000");
  form.txtSearchInt.UserEdit("");
  EXPECT_EQ(form.txtSearchInt.Text(), "0");
}

}  // namespace
}  // namespace tw::ui
