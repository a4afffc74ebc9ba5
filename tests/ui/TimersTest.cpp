// Series, mode and timer selection, the scalers, the preload controls, the ISR cycles and the
// per-timer memory, driven through the controls as a user would.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "CalculatorFixture.h"

namespace tw::ui {
namespace {

std::vector<std::string> Items(const ComboBox& list) {
  return list.Items();
}

const std::vector<std::string> kTimer0Ratios = {"1:1",  "1:2",  "1:4",   "1:8",  "1:16",
                                                "1:32", "1:64", "1:128", "1:256"};
const std::vector<std::string> kFourRatios = {"1:1", "1:2", "1:4", "1:8"};
const std::vector<std::string> kTimer2Ratios = {"1:1", "1:4", "1:16"};

void ClickTimer(frmCalculator& form, int timer) {
  form.opTmr[static_cast<std::size_t>(timer)].UserClick();
}

// Exactly one of the four timer buttons is bold: the selected one.
int BoldTimer(const frmCalculator& form) {
  int bold = -1;
  for (int i = 0; i < 4; ++i) {
    if (form.opTmr[static_cast<std::size_t>(i)].Bold()) {
      if (bold != -1) {
        return -2;
      }
      bold = i;
    }
  }
  return bold;
}

int VisibleListing(const frmCalculator& form) {
  int visible = -1;
  for (int i = 0; i < 4; ++i) {
    if (form.txtTimer[static_cast<std::size_t>(i)].Visible()) {
      if (visible != -1) {
        return -2;
      }
      visible = i;
    }
  }
  return visible;
}

// ---- start-up ----

TEST_F(CalculatorTest, StartUpOpensOnTimer0EightBitPic16) {
  EXPECT_EQ(form.CurrentTimer(), 0);
  EXPECT_EQ(form.PreviousTimer(), 0);
  EXPECT_TRUE(form.opTmr[0].Value());
  EXPECT_EQ(BoldTimer(form), 0);
  EXPECT_TRUE(form.opMode[0].Value());
  EXPECT_TRUE(form.opMode[0].Bold());
  EXPECT_FALSE(form.opMode[1].Bold());
  EXPECT_TRUE(form.opPIC16.Value());
  EXPECT_TRUE(form.opPIC16.Bold());
  EXPECT_FALSE(form.opPIC18.Bold());
  EXPECT_EQ(form.Ts1.Selected(), 1);
  EXPECT_EQ(form.SelectedTimerTab(), 1);
  EXPECT_EQ(VisibleListing(form), 0);

  EXPECT_EQ(Items(form.cbPre), kTimer0Ratios);
  EXPECT_EQ(form.cbPre.Text(), "1:1");
  EXPECT_EQ(form.txtPreBits.Text(), "000");
  EXPECT_TRUE(form.lblOff1.Visible());
  EXPECT_FALSE(form.lblWDT.Visible());
  EXPECT_EQ(form.PrescalerBypass(), 1);
  EXPECT_FALSE(form.cbPost.Enabled());
  EXPECT_FALSE(form.txtPostBits.Enabled());
  EXPECT_TRUE(form.chkTMR0.Visible());
  EXPECT_TRUE(form.lblNoteTMR0.Visible());
  EXPECT_FALSE(form.chkPR2.Visible());
  EXPECT_FALSE(form.lblNotePR2.Visible());
  EXPECT_EQ(form.sl1.Max(), 255);
  EXPECT_EQ(form.sl1.TickFrequency(), 10);
  EXPECT_EQ(form.sl1.Value(), 0);
  EXPECT_EQ(form.txtRegVal.Text(), "0");
  EXPECT_TRUE(form.chkFosc.Enabled());
  EXPECT_FALSE(form.chkFosc.Checked());
}

// ---- timer selection ----

struct SelectionRow {
  const char* name;
  Action steps;
  int timer;
  bool pic18;
  int counterMode;
  std::vector<std::string> prescalers;
  bool mode8Enabled;
  bool mode16Enabled;
  bool postscalerEnabled;
  bool foscChecked;
  bool foscEnabled;
  const char* preloadCaption;
  bool tmr0AdjustShown;
  bool pr2AdjustShown;
};
void PrintTo(const SelectionRow& row, std::ostream* os) {
  *os << row.name;
}

class TimerSelectionTest : public CalculatorTest,
                           public testing::WithParamInterface<SelectionRow> {};

TEST_P(TimerSelectionTest, EndsInTheTimersState) {
  const SelectionRow& row = GetParam();
  row.steps(form);

  EXPECT_EQ(form.CurrentTimer(), row.timer);
  EXPECT_EQ(form.PreviousTimer(), row.timer);
  EXPECT_TRUE(form.opTmr[static_cast<std::size_t>(row.timer)].Value());
  EXPECT_EQ(BoldTimer(form), row.timer);
  EXPECT_EQ(form.Ts1.Selected(), row.timer + 1);
  EXPECT_EQ(VisibleListing(form), row.timer);

  EXPECT_EQ(form.opPIC18.Value(), row.pic18);
  EXPECT_EQ(form.opPIC16.Value(), !row.pic18);
  EXPECT_EQ(form.opPIC18.Bold(), row.pic18);
  EXPECT_EQ(form.opPIC16.Bold(), !row.pic18);

  EXPECT_EQ(form.Values().CounterMode, row.counterMode);
  EXPECT_TRUE(form.opMode[static_cast<std::size_t>(row.counterMode)].Value());
  EXPECT_TRUE(form.opMode[static_cast<std::size_t>(row.counterMode)].Bold());
  EXPECT_FALSE(form.opMode[static_cast<std::size_t>(1 - row.counterMode)].Bold());
  EXPECT_EQ(form.sl1.Max(), row.counterMode == 0 ? 255 : 65535);
  EXPECT_EQ(form.sl1.TickFrequency(), row.counterMode == 0 ? 10 : 1000);
  EXPECT_EQ(form.opMode[0].Enabled(), row.mode8Enabled);
  EXPECT_EQ(form.opMode[1].Enabled(), row.mode16Enabled);

  EXPECT_EQ(Items(form.cbPre), row.prescalers);
  EXPECT_EQ(form.cbPre.ListIndex(), 0);
  EXPECT_EQ(form.cbPost.Enabled(), row.postscalerEnabled);
  EXPECT_EQ(form.txtPostBits.Enabled(), row.postscalerEnabled);
  EXPECT_EQ(form.cbPost.Text(), "1:1");
  EXPECT_EQ(form.txtPostBits.Text(), "0000");

  EXPECT_EQ(form.chkFosc.Checked(), row.foscChecked);
  EXPECT_EQ(form.chkFosc.Enabled(), row.foscEnabled);
  EXPECT_EQ(form.frPreload.Caption(), row.preloadCaption);
  EXPECT_EQ(form.chkTMR0.Visible(), row.tmr0AdjustShown);
  EXPECT_EQ(form.lblNoteTMR0.Visible(), row.tmr0AdjustShown);
  EXPECT_EQ(form.chkPR2.Visible(), row.pr2AdjustShown);
  EXPECT_EQ(form.lblNotePR2.Visible(), row.pr2AdjustShown);
  EXPECT_EQ(form.sl1.Value(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Timers, TimerSelectionTest,
    testing::Values(
        SelectionRow{"Timer3FromPic16SelectsPic18And16Bit",
                     [](frmCalculator& f) { ClickTimer(f, 3); }, 3, true, 1, kFourRatios, false,
                     true, false, false, true, "TMR3 Preload", false, false},
        SelectionRow{"Timer1AfterTimer3EndsOnPic16In16Bit",
                     [](frmCalculator& f) {
                       ClickTimer(f, 3);
                       ClickTimer(f, 1);
                     },
                     1, false, 1, kFourRatios, false, true, false, false, true, "TMR1 Preload",
                     false, false},
        SelectionRow{"Timer2AfterTimer1Is8BitWithPostscalerAndFosc",
                     [](frmCalculator& f) {
                       ClickTimer(f, 1);
                       ClickTimer(f, 2);
                     },
                     2, false, 0, kTimer2Ratios, true, false, true, true, false, "PR2", false,
                     true},
        SelectionRow{"Timer2FromTimer0In16BitSelectsPic16",
                     [](frmCalculator& f) {
                       f.opMode[1].UserClick();
                       ClickTimer(f, 2);
                     },
                     2, false, 0, kTimer2Ratios, true, false, true, true, false, "PR2", false,
                     true},
        SelectionRow{"Timer0AfterTimer2GetsItsFoscBoxBack",
                     [](frmCalculator& f) {
                       ClickTimer(f, 2);
                       ClickTimer(f, 0);
                     },
                     0, false, 0, kTimer0Ratios, true, true, false, false, true, "TMR0 Preload",
                     true, false},
        SelectionRow{"TabTimer2SelectsTimer2", [](frmCalculator& f) { f.Ts1.UserSelect(3); }, 2,
                     false, 0, kTimer2Ratios, true, false, true, true, false, "PR2", false, true},
        SelectionRow{"TabTimer3SelectsTimer3", [](frmCalculator& f) { f.Ts1.UserSelect(4); }, 3,
                     true, 1, kFourRatios, false, true, false, false, true, "TMR3 Preload", false,
                     false},
        SelectionRow{"ClickOnTheSelectedTimerRunsItsSelectionAgain",
                     [](frmCalculator& f) {
                       f.cbPre.UserSelect(4);
                       f.txtRegVal.UserEdit("77");
                       ClickTimer(f, 0);
                       // Timer0 restores what it had, then the test puts the neutral state
                       // back to compare with the row.
                       EXPECT_EQ(f.cbPre.Text(), "1:16");
                       EXPECT_EQ(f.sl1.Value(), 77);
                       f.cbPre.UserSelect(0);
                       f.cmdSl1Min.UserClick();
                     },
                     0, false, 0, kTimer0Ratios, true, true, false, false, true, "TMR0 Preload",
                     true, false}),
    [](const testing::TestParamInfo<SelectionRow>& info) { return std::string(info.param.name); });

TEST_F(CalculatorTest, Timer2CountsAtFoscDiv4ToItsMatchValue) {
  ClickTimer(form, 2);
  form.txtRegVal.UserEdit("99");
  EXPECT_EQ(form.Result().TimerClockHz, 1000000);
  EXPECT_EQ(form.lblTicks2Int.Caption(), "Counts to TMR2 Reset:");
  EXPECT_EQ(form.lblToInterrupt.Caption(), "99");
}

TEST_F(CalculatorTest, HiddenTimersCannotBeClicked) {
  for (int i = 4; i < 6; ++i) {
    EXPECT_FALSE(form.opTmr[static_cast<std::size_t>(i)].Visible());
    EXPECT_FALSE(form.opTmr[static_cast<std::size_t>(i)].Enabled());
    ClickTimer(form, i);
  }
  EXPECT_EQ(form.CurrentTimer(), 0);
  EXPECT_EQ(Items(form.cbPre), kTimer0Ratios);
}

// ---- series and mode ----

TEST_F(CalculatorTest, SixteenBitOnTimer0SelectsPic18AndEightBitPic16EachResettingThePreload) {
  form.txtRegVal.UserEdit("100");
  form.opMode[1].UserClick();
  EXPECT_TRUE(form.opPIC18.Value());
  EXPECT_TRUE(form.opPIC18.Bold());
  EXPECT_FALSE(form.opPIC16.Bold());
  EXPECT_EQ(form.sl1.Max(), 65535);
  EXPECT_EQ(form.sl1.Value(), 0);
  EXPECT_EQ(form.txtRegVal.Text(), "0");

  form.txtRegVal.UserEdit("1000");
  form.opMode[0].UserClick();
  EXPECT_TRUE(form.opPIC16.Value());
  EXPECT_TRUE(form.opPIC16.Bold());
  EXPECT_EQ(form.sl1.Max(), 255);
  EXPECT_EQ(form.sl1.Value(), 0);
  EXPECT_EQ(form.txtRegVal.Text(), "0");
}

TEST_F(CalculatorTest, ClickingTheSelectedModeChangesNothing) {
  form.txtRegVal.UserEdit("100");
  form.opMode[0].UserClick();
  EXPECT_EQ(form.sl1.Value(), 100);
}

TEST_F(CalculatorTest, Pic18KeepsEightBitModeAndThePreload) {
  form.txtRegVal.UserEdit("100");
  form.opPIC18.UserClick();
  EXPECT_TRUE(form.opPIC18.Bold());
  EXPECT_EQ(form.Values().CounterMode, 0);
  EXPECT_EQ(form.sl1.Value(), 100);
}

TEST_F(CalculatorTest, Pic16AlwaysSelectsEightBit) {
  for (int timer : {1, 3}) {
    SCOPED_TRACE(timer);
    ClickTimer(form, timer);
    form.opPIC18.UserClick();
    ASSERT_EQ(form.Values().CounterMode, 1);
    form.opPIC16.UserClick();
    EXPECT_EQ(form.Values().CounterMode, 0);
    EXPECT_TRUE(form.opMode[0].Bold());
    EXPECT_EQ(form.sl1.Max(), 255);
  }
}

// ---- prescaler and postscaler ----

struct ScalerRow {
  const char* name;
  int timer;
  int position;
  const char* bits;
  double timerClockHz;  // 4 MHz through the prescaler (Timer2 also Fosc/4)
};
void PrintTo(const ScalerRow& row, std::ostream* os) {
  *os << row.name;
}

class PrescalerTest : public CalculatorTest, public testing::WithParamInterface<ScalerRow> {};

TEST_P(PrescalerTest, ShowsBitsLabelsAndColours) {
  const ScalerRow& row = GetParam();
  ClickTimer(form, row.timer);
  form.cbPre.UserSelect(row.position);
  const bool first = row.position == 0;
  EXPECT_EQ(form.txtPreBits.Text(), row.bits);
  EXPECT_EQ(form.lblOff1.Visible(), first);
  EXPECT_EQ(form.PrescalerBypass(), first ? 1 : 0);
  const BackColor back = first ? BackColor::Window : BackColor::Yellow;
  EXPECT_EQ(form.cbPre.Back(), back);
  EXPECT_EQ(form.txtPreBits.Back(), back);
  EXPECT_EQ(form.Result().TimerClockHz, row.timerClockHz);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PrescalerTest,
    testing::Values(ScalerRow{"Timer0_1to1_isOff", 0, 0, "000", 4000000},
                    ScalerRow{"Timer0_1to2_keepsZeroBits", 0, 1, "000", 2000000},
                    ScalerRow{"Timer0_1to256", 0, 8, "111", 15625},
                    ScalerRow{"Timer1_1to1_isOff", 1, 0, "00", 4000000},
                    ScalerRow{"Timer1_1to8", 1, 3, "11", 500000},
                    ScalerRow{"Timer3_1to8", 3, 3, "11", 500000},
                    ScalerRow{"Timer2_1to16", 2, 2, "10", 62500}),
    [](const testing::TestParamInfo<ScalerRow>& info) { return std::string(info.param.name); });

TEST_F(CalculatorTest, PostscalerShowsFourBitsAndOffAtOneToOne) {
  ClickTimer(form, 2);
  EXPECT_TRUE(form.lblOff2.Visible());
  form.cbPost.UserSelect(15);
  EXPECT_EQ(form.txtPostBits.Text(), "1111");
  EXPECT_FALSE(form.lblOff2.Visible());
  EXPECT_EQ(form.cbPost.Back(), BackColor::Yellow);
  EXPECT_EQ(form.txtPostBits.Back(), BackColor::Yellow);
  EXPECT_EQ(form.Result().TimerClockHz, 1000000.0 / 16);

  form.cbPost.UserSelect(0);
  EXPECT_EQ(form.txtPostBits.Text(), "0000");
  EXPECT_TRUE(form.lblOff2.Visible());
  EXPECT_EQ(form.cbPost.Back(), BackColor::Window);
  EXPECT_EQ(form.txtPostBits.Back(), BackColor::Window);
}

TEST_F(CalculatorTest, WdtWarningFollowsSeriesAndPrescaler) {
  for (int timer : {0, 2}) {
    SCOPED_TRACE(timer);
    ClickTimer(form, timer);
    form.cbPre.UserSelect(1);  // "1:2" on Timer0, "1:4" on Timer2
    EXPECT_TRUE(form.lblWDT.Visible());
    form.opPIC18.UserClick();
    EXPECT_FALSE(form.lblWDT.Visible());
    form.opPIC16.UserClick();
    EXPECT_TRUE(form.lblWDT.Visible());
    form.cbPre.UserSelect(0);
    EXPECT_FALSE(form.lblWDT.Visible());
  }
}

// ---- preload ----

struct TypedRow {
  const char* name;
  bool sixteenBit;
  const char* typed;
  const char* shown;
  int value;
};
void PrintTo(const TypedRow& row, std::ostream* os) {
  *os << row.name;
}

class TypedPreloadTest : public CalculatorTest, public testing::WithParamInterface<TypedRow> {};

TEST_P(TypedPreloadTest, BoxEndsShowingTheSliderValue) {
  const TypedRow& row = GetParam();
  if (row.sixteenBit) {
    form.opMode[1].UserClick();
  }
  form.txtRegVal.UserEdit("7");
  form.txtRegVal.UserEdit(row.typed);
  EXPECT_EQ(form.txtRegVal.Text(), row.shown);
  EXPECT_EQ(form.sl1.Value(), row.value);
  EXPECT_EQ(form.sl1.SelStart(), row.value);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, TypedPreloadTest,
    testing::Values(TypedRow{"EightBitAboveMaximum", false, "300", "255", 255},
                    TypedRow{"SixteenBitAboveMaximum", true, "70000", "65535", 65535},
                    TypedRow{"HugeExponentIsAboveMaximum", false, "1e999", "255", 255},
                    TypedRow{"Letters", false, "abc", "0", 0},
                    TypedRow{"EmptyBox", false, "", "0", 0},
                    TypedRow{"Negative", false, "-5", "0", 0},
                    TypedRow{"HalfGoesToEvenDown", false, "12.5", "12", 12},
                    TypedRow{"HalfGoesToEvenUp", false, "13.5", "14", 14},
                    TypedRow{"BlanksAroundANumber", false, " 42 ", "42", 42},
                    TypedRow{"Exponent", true, "1.5e3", "1500", 1500}),
    [](const testing::TestParamInfo<TypedRow>& info) { return std::string(info.param.name); });

TEST_F(CalculatorTest, StepButtonsStopAtTheEndsOfTheRange) {
  form.cmdL.UserClick();
  EXPECT_EQ(form.sl1.Value(), 0);
  form.cmdR.UserClick();
  EXPECT_EQ(form.sl1.Value(), 1);
  EXPECT_EQ(form.sl1.SelStart(), 1);
  EXPECT_EQ(form.txtRegVal.Text(), "1");
  form.txtRegVal.UserEdit("255");
  form.cmdR.UserClick();
  EXPECT_EQ(form.sl1.Value(), 255);
  form.cmdL.UserClick();
  EXPECT_EQ(form.sl1.Value(), 254);
}

TEST_F(CalculatorTest, SliderMoveUpdatesHighlightAndResults) {
  form.sl1.UserMove(200);
  EXPECT_EQ(form.sl1.SelStart(), 200);
  EXPECT_EQ(form.txtRegVal.Text(), "200");
  EXPECT_EQ(form.lblToInterrupt.Caption(), "56");
}

TEST_F(CalculatorTest, SetMaxLeavesRoomForTheTimeoutAndSetMinGoesToZero) {
  form.txtTimeout.UserEdit("3");
  form.cmdSl1Max.UserClick();
  EXPECT_EQ(form.sl1.Value(), 252);
  EXPECT_EQ(form.txtRegVal.Text(), "252");
  form.cmdSl1Min.UserClick();
  EXPECT_EQ(form.sl1.Value(), 0);

  form.opMode[1].UserClick();
  form.txtTimeout.UserEdit("0");
  form.cmdSl1Max.UserClick();
  EXPECT_EQ(form.sl1.Value(), 65535);
}

struct AdjustRow {
  const char* name;
  Action setUp;  // timer, mode, prescaler and preload
  CheckBox frmCalculator::*box;
  int checked;    // preload after checking
  int unchecked;  // preload after unchecking again
};
void PrintTo(const AdjustRow& row, std::ostream* os) {
  *os << row.name;
}

class AdjustTest : public CalculatorTest, public testing::WithParamInterface<AdjustRow> {};

TEST_P(AdjustTest, CheckingAddsAndUncheckingTakesOffWithinTheRange) {
  const AdjustRow& row = GetParam();
  row.setUp(form);
  CheckBox& box = form.*row.box;
  ASSERT_TRUE(box.UserClick());
  EXPECT_EQ(form.sl1.Value(), row.checked);
  EXPECT_EQ(form.txtRegVal.Text(), std::to_string(row.checked));
  EXPECT_TRUE(form.lblAdjust.Visible());
  ASSERT_TRUE(box.UserClick());
  EXPECT_EQ(form.sl1.Value(), row.unchecked);
  EXPECT_FALSE(form.lblAdjust.Visible());
}

INSTANTIATE_TEST_SUITE_P(Boxes, AdjustTest,
                         testing::Values(AdjustRow{"Tmr0AtOneToFourAddsEight",
                                                   [](frmCalculator& f) {
                                                     f.cbPre.UserSelect(2);
                                                     f.txtRegVal.UserEdit("100");
                                                   },
                                                   &frmCalculator::chkTMR0, 108, 100},
                                         AdjustRow{"Tmr0PastTheMaximumStopsThere",
                                                   [](frmCalculator& f) {
                                                     f.cbPre.UserSelect(8);
                                                     f.txtRegVal.UserEdit("200");
                                                   },
                                                   &frmCalculator::chkTMR0, 255, 0},
                                         AdjustRow{"Pr2AddsOne",
                                                   [](frmCalculator& f) {
                                                     ClickTimer(f, 2);
                                                     f.txtRegVal.UserEdit("99");
                                                   },
                                                   &frmCalculator::chkPR2, 100, 99},
                                         AdjustRow{"Pr2AtZeroStaysAtZero",
                                                   [](frmCalculator& f) {
                                                     ClickTimer(f, 2);
                                                     f.chkPR2.UserClick();
                                                     f.txtRegVal.UserEdit("0");
                                                     f.chkPR2.UserClick();
                                                   },
                                                   &frmCalculator::chkPR2, 1, 0}),
                         [](const testing::TestParamInfo<AdjustRow>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(CalculatorTest, UncheckingTmr0AdjustBelowItsAmountGivesZero) {
  form.cbPre.UserSelect(2);
  form.txtRegVal.UserEdit("100");
  form.chkTMR0.UserClick();
  form.txtRegVal.UserEdit("3");
  form.chkTMR0.UserClick();
  EXPECT_EQ(form.sl1.Value(), 0);
}

TEST_F(CalculatorTest, AdjustBoxesAreDisabledNearTheTopOfTheRange) {
  form.txtRegVal.UserEdit("254");
  EXPECT_FALSE(form.chkTMR0.Enabled());
  form.txtRegVal.UserEdit("253");
  EXPECT_TRUE(form.chkTMR0.Enabled());

  ClickTimer(form, 2);
  form.txtRegVal.UserEdit("255");
  EXPECT_FALSE(form.chkPR2.Enabled());
}

// ---- ISR cycles ----

struct IsrRow {
  const char* name;
  TextBox frmCalculator::*box;
  const char* typed;
  const char* shown;
  int timeoutSlider;
};
void PrintTo(const IsrRow& row, std::ostream* os) {
  *os << row.name;
}

class IsrBoxTest : public CalculatorTest, public testing::WithParamInterface<IsrRow> {};

TEST_P(IsrBoxTest, BoxKeepsAValidNumber) {
  const IsrRow& row = GetParam();
  (form.*row.box).UserEdit(row.typed);
  EXPECT_EQ((form.*row.box).Text(), row.shown);
  EXPECT_EQ(form.slTimeout.Value(), row.timeoutSlider);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, IsrBoxTest,
    testing::Values(IsrRow{"OverheadAboveLimit", &frmCalculator::txtOverhead, "40000", "32767", 0},
                    IsrRow{"OverheadLetters", &frmCalculator::txtOverhead, "abc", "0", 0},
                    IsrRow{"OverheadEmpty", &frmCalculator::txtOverhead, "", "0", 0},
                    IsrRow{"OverheadNegativeStays", &frmCalculator::txtOverhead, "-5", "-5", 0},
                    IsrRow{"TimeoutMovesTheSlider", &frmCalculator::txtTimeout, "7", "7", 7},
                    IsrRow{"TimeoutAboveFifteen", &frmCalculator::txtTimeout, "20", "15", 15},
                    IsrRow{"TimeoutNegative", &frmCalculator::txtTimeout, "-3", "0", 0},
                    IsrRow{"TimeoutLetters", &frmCalculator::txtTimeout, "x", "0", 0},
                    IsrRow{"TimeoutEmpty", &frmCalculator::txtTimeout, "", "0", 0},
                    IsrRow{"TimeoutHalfToEven", &frmCalculator::txtTimeout, "2.5", "2", 2}),
    [](const testing::TestParamInfo<IsrRow>& info) { return std::string(info.param.name); });

TEST_F(CalculatorTest, IsrCyclesShowValueAdjustedAndEnterTheCount) {
  form.txtOverhead.UserEdit("5");
  EXPECT_TRUE(form.lblAdjust.Visible());
  form.txtTimeout.UserEdit("10");
  EXPECT_EQ(form.Result().TotalCount, 256 + 15);
  form.txtOverhead.UserEdit("0");
  form.slTimeout.UserMove(0);
  EXPECT_FALSE(form.lblAdjust.Visible());
}

TEST_F(CalculatorTest, TimeoutSliderStepsThePreloadNearTheOverflow) {
  form.txtRegVal.UserEdit("250");
  const int positions[] = {1, 2, 1, 0};
  const int preloads[] = {249, 248, 249, 249};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(positions[i]);
    form.slTimeout.UserMove(positions[i]);
    EXPECT_EQ(form.sl1.Value(), preloads[i]);
    EXPECT_EQ(form.txtTimeout.Text(), std::to_string(positions[i]));
  }
}

TEST_F(CalculatorTest, TimeoutSliderLeavesAPreloadFarFromTheOverflow) {
  form.txtRegVal.UserEdit("200");
  form.slTimeout.UserMove(5);
  EXPECT_EQ(form.sl1.Value(), 200);
  EXPECT_EQ(form.txtTimeout.Text(), "5");

  form.opMode[1].UserClick();
  form.txtRegVal.UserEdit("65530");
  form.slTimeout.UserMove(6);
  EXPECT_EQ(form.sl1.Value(), 65529);
}

// ---- per-timer memory ----

TEST_F(CalculatorTest, FirstVisitShowsNeutralInputs) {
  form.cbPre.UserSelect(3);
  form.txtRegVal.UserEdit("100");
  form.txtOverhead.UserEdit("9");
  ClickTimer(form, 1);
  EXPECT_EQ(form.cbPre.Text(), "1:1");
  EXPECT_EQ(form.txtTimeout.Text(), "0");
  EXPECT_EQ(form.txtOverhead.Text(), "0");
  EXPECT_EQ(form.sl1.Value(), 0);
  EXPECT_FALSE(form.chkFosc.Checked());
}

TEST_F(CalculatorTest, Timer1GetsItsInputsBack) {
  ClickTimer(form, 1);
  form.cbPre.UserSelect(3);
  form.txtRegVal.UserEdit("40000");
  form.txtOverhead.UserEdit("12");
  form.txtTimeout.UserEdit("4");
  ClickTimer(form, 2);
  EXPECT_EQ(form.sl1.Value(), 0);
  ClickTimer(form, 1);
  EXPECT_EQ(form.cbPre.Text(), "1:8");
  EXPECT_EQ(form.txtPreBits.Text(), "11");
  EXPECT_EQ(form.sl1.Value(), 40000);
  EXPECT_EQ(form.txtRegVal.Text(), "40000");
  EXPECT_EQ(form.txtOverhead.Text(), "12");
  EXPECT_EQ(form.slTimeout.Value(), 4);
}

TEST_F(CalculatorTest, Timer0GetsSixteenBitAndPic18Back) {
  form.opMode[1].UserClick();
  form.txtRegVal.UserEdit("1000");
  ClickTimer(form, 1);
  ClickTimer(form, 0);
  EXPECT_EQ(form.Values().CounterMode, 1);
  EXPECT_TRUE(form.opMode[1].Bold());
  EXPECT_TRUE(form.opPIC18.Value());
  EXPECT_EQ(form.sl1.Value(), 1000);
}

TEST_F(CalculatorTest, AdjustedPreloadComesBackAsSaved) {
  form.cbPre.UserSelect(2);
  form.txtRegVal.UserEdit("100");
  form.chkTMR0.UserClick();
  ASSERT_EQ(form.sl1.Value(), 108);
  ClickTimer(form, 1);
  EXPECT_EQ(form.sl1.Value(), 0);
  EXPECT_FALSE(form.chkTMR0.Checked());
  ClickTimer(form, 0);
  EXPECT_TRUE(form.chkTMR0.Checked());
  EXPECT_EQ(form.cbPre.Text(), "1:4");
  EXPECT_EQ(form.sl1.Value(), 108);
}

TEST_F(CalculatorTest, Timer2GetsPostscalerAndPr2AdjustBack) {
  ClickTimer(form, 2);
  form.cbPre.UserSelect(1);
  form.cbPost.UserSelect(4);
  form.txtRegVal.UserEdit("99");
  form.chkPR2.UserClick();
  ClickTimer(form, 0);
  EXPECT_FALSE(form.chkPR2.Checked());
  ClickTimer(form, 2);
  EXPECT_EQ(form.cbPre.Text(), "1:4");
  EXPECT_EQ(form.cbPost.Text(), "1:5");
  EXPECT_EQ(form.txtPostBits.Text(), "0100");
  EXPECT_TRUE(form.chkPR2.Checked());
  EXPECT_EQ(form.sl1.Value(), 100);
}

TEST_F(CalculatorTest, FoscChoiceSurvivesAReset) {
  ClickTimer(form, 1);
  form.chkFosc.UserClick();
  form.txtRegVal.UserEdit("500");
  form.txtOverhead.UserEdit("3");
  ClickTimer(form, 0);
  EXPECT_FALSE(form.chkFosc.Checked());
  form.cmdResetData.UserClick();
  ClickTimer(form, 1);
  EXPECT_TRUE(form.chkFosc.Checked());
  EXPECT_EQ(form.sl1.Value(), 0);
  EXPECT_EQ(form.txtOverhead.Text(), "0");
  EXPECT_EQ(form.cbPre.Text(), "1:1");
}

TEST_F(CalculatorTest, ResetFromTimer2ClearsFoscAndReturnsToTimer0) {
  form.chkFosc.UserClick();
  ClickTimer(form, 2);
  form.cmdResetData.UserClick();
  EXPECT_EQ(form.CurrentTimer(), 0);
  EXPECT_EQ(BoldTimer(form), 0);
  EXPECT_EQ(VisibleListing(form), 0);
  EXPECT_FALSE(form.chkFosc.Checked());
  EXPECT_TRUE(form.chkFosc.Enabled());
  EXPECT_FALSE(form.cbPost.Enabled());
  EXPECT_EQ(Items(form.cbPre), kTimer0Ratios);
}

}  // namespace
}  // namespace tw::ui
