// Start-up, the recalculation, the unit steps and the oscillator box, through the controls.
#include <string>

#include "CalculatorFixture.h"
#include "core/Units.h"

namespace tw::ui {
namespace {

const std::string kMicro(core::kMicroSeconds);

TEST_F(CalculatorTest, StartUpShowsTheDefaults) {
  EXPECT_EQ(form.Caption(), "Tickwright 0.9.7 - (c) 2026 The Tickwright authors");
  EXPECT_EQ(form.txtFreq.Text(), "4");
  EXPECT_EQ(form.lblInputOSC.Caption(), "MHz");
  EXPECT_TRUE(form.opFreq[5].Value());
  EXPECT_TRUE(form.opFreq[5].Bold());
  EXPECT_EQ(form.OscillatorHz(), 4000000);
  EXPECT_EQ(form.lblCycle.Caption(), "250");
  EXPECT_EQ(form.lblInterrupt.Caption(), "64,000");
  EXPECT_EQ(form.lblHz.Caption(), "15,625.00");
  EXPECT_EQ(form.lblToInterrupt.Caption(), "256");
  EXPECT_EQ(form.lblTicks2Int.Caption(), "Cycles to interrupt:");
  EXPECT_EQ(form.txtBin.Text(), "% 00000000");
  EXPECT_EQ(form.txtHexL.Text(), "0");
  EXPECT_EQ(form.txtHexH.Text(), "0");
  EXPECT_FALSE(form.lblAdjust.Visible());
  EXPECT_EQ(form.frPreload.Caption(), "TMR0 Preload");
  EXPECT_EQ(form.lblFreq.Caption(), "4,000,000");
  EXPECT_EQ(form.lblClockFreq.Caption(), "4");
  EXPECT_EQ(form.LabelHz2.Caption(), "MHz");
  EXPECT_EQ(form.Ts1.Selected(), 1);
  EXPECT_TRUE(form.txtTimer[0].Visible());
  for (int i = 1; i < 4; ++i) {
    EXPECT_FALSE(form.txtTimer[static_cast<std::size_t>(i)].Visible());
  }
  EXPECT_FALSE(form.p1.Visible());
  EXPECT_FALSE(form.cmdCrystalModes.Visible());
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CalculatorTest, FoscDiv4DividesTheTimerClockByFour) {
  form.chkFosc.UserClick();
  EXPECT_EQ(form.lblCycle.Caption(), "1,000");
  EXPECT_EQ(form.lblInterrupt.Caption(), "256,000");
  EXPECT_EQ(form.lblHz.Caption(), "3,906.25");
  EXPECT_EQ(form.lblFreq.Caption(), "1,000,000");
  form.chkFosc.UserClick();
  EXPECT_EQ(form.lblInterrupt.Caption(), "64,000");
}

TEST_F(CalculatorTest, PeriodUnitStepsRescaleTheShownAndTheWantedPeriod) {
  form.txtSearchInt.UserEdit("500");
  const char* shown[] = {"64.00", "0.064", "0.000064", "64,000"};
  const char* wanted[] = {"0.5", "0.0005", "5E-07", "500"};
  const std::string units[] = {kMicro, "ms", "s", "ns"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    form.btnInterrupt.UserClick();
    EXPECT_EQ(form.btnInterrupt.Caption(), units[i]);
    EXPECT_EQ(form.btnSearchInt.Caption(), units[i]);
    EXPECT_EQ(form.lblMinTxt.Caption(), units[i]);
    EXPECT_EQ(form.lblInterrupt.Caption(), shown[i]);
    EXPECT_EQ(form.txtSearchInt.Text(), wanted[i]);
  }
  EXPECT_EQ(form.Values().TimeDivisor, 1);
  form.btnSearchInt.UserClick();
  EXPECT_EQ(form.btnInterrupt.Caption(), kMicro) << "either button steps both";
}

TEST_F(CalculatorTest, FrequencyUnitStepsRescaleTheWantedFrequency) {
  form.txtSearchFreq.UserEdit("2000");
  const char* wanted[] = {"2", "0.002", "2000"};
  const char* shown[] = {"15.625", "0.01563", "15,625.00"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    form.btnHertz.UserClick();
    EXPECT_EQ(form.txtSearchFreq.Text(), wanted[i]);
    EXPECT_EQ(form.lblHz.Caption(), shown[i]);
    EXPECT_EQ(form.lblMaxTxtFreq.Caption(), form.btnHertz.Caption());
  }
  EXPECT_EQ(form.btnHertz.Caption(), "Hz");
}

TEST_F(CalculatorTest, ClockAndCycleUnits) {
  form.LabelHz.UserClick();
  EXPECT_EQ(form.lblFreq.Caption(), "4,000");
  form.LabelHz.UserClick();
  EXPECT_EQ(form.lblFreq.Caption(), "4");
  form.LabelCycle.UserClick();
  EXPECT_EQ(form.LabelCycle.Caption(), kMicro);
  EXPECT_EQ(form.lblCycle.Caption(), "0.25");
  form.LabelCycle.UserClick();
  EXPECT_EQ(form.lblCycle.Caption(), "250");
}

TEST_F(CalculatorTest, ClockFallsBackToHzWhenItWouldShowZero) {
  form.opFreq[16].UserClick();  // "Other": 32768 Hz
  EXPECT_EQ(form.lblInputOSC.Caption(), "Hz");
  EXPECT_EQ(form.LabelHz2.Caption(), "Hz");
  form.LabelHz2.UserClick();
  form.cbPre.UserSelect(form.cbPre.Find("1:256"));
  EXPECT_EQ(form.LabelHz2.Caption(), "Hz");
  EXPECT_EQ(form.lblClockFreq.Caption(), "128");
}

TEST_F(CalculatorTest, KilohertzPresetKeepsTheClockInKilohertz) {
  form.opFreq[0].UserClick();
  EXPECT_EQ(form.txtFreq.Text(), "100");
  EXPECT_EQ(form.lblInputOSC.Caption(), "kHz");
  EXPECT_EQ(form.LabelHz2.Caption(), "kHz");
  EXPECT_EQ(form.lblClockFreq.Caption(), "100");
}

TEST_F(CalculatorTest, TypedOscillatorIsReadByItsSize) {
  struct Row {
    const char* typed;
    const char* text;
    const char* unit;
    double hz;
  };
  const Row rows[] = {
      {"64", "64", "MHz", 64e6},
      {"65", "65", "kHz", 65e3},
      {"999.5", "999.5", "kHz", 999500},
      {"1000", "1000", "Hz", 1000},
      {"0", "4", "MHz", 4e6},
      {"0.0", "4", "MHz", 4e6},
      {"", "4", "MHz", 4e6},
      {"abc", "4", "MHz", 4e6},
      {"123456789", "12345678", "Hz", 12345678},
      {"1.8432", "1.8432", "MHz", 1843200},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    form.txtFreq.UserEdit("20");
    form.txtFreq.UserEdit(row.typed);
    EXPECT_EQ(form.txtFreq.Text(), row.text);
    EXPECT_EQ(form.lblInputOSC.Caption(), row.unit);
    EXPECT_EQ(form.OscillatorHz(), row.hz);
  }
}

TEST_F(CalculatorTest, TypingShowsTheMatchingPresetWithoutClickingIt) {
  form.txtFreq.UserEdit("20");
  EXPECT_TRUE(form.opFreq[10].Value());
  EXPECT_TRUE(form.opFreq[10].Bold());
  EXPECT_FALSE(form.opFreq[5].Bold());
  form.txtFreq.UserEdit("21");
  for (std::size_t i = 0; i < form.opFreq.size(); ++i) {
    EXPECT_FALSE(form.opFreq[i].Value());
    EXPECT_FALSE(form.opFreq[i].Bold());
  }
  form.opFreq[10].UserClick();
  EXPECT_EQ(form.txtFreq.Text(), "20");
  EXPECT_EQ(form.lblInterrupt.Caption(), "12,800");
}

TEST_F(CalculatorTest, ResultsThatAreNotFiniteShowDashes) {
  form.txtOverhead.UserEdit("-256");
  EXPECT_EQ(form.lblHz.Caption(), "---");
  EXPECT_EQ(form.lblInterrupt.Caption(), "");
  form.txtOverhead.UserEdit("0");
  form.txtFreq.UserEdit("1e999");
  EXPECT_EQ(form.lblInterrupt.Caption(), "");
  EXPECT_EQ(form.lblHz.Caption(), "---");
}

TEST_F(CalculatorTest, ResetAskedAndCancelledChangesNothing) {
  form.opFreq[10].UserClick();
  form.btnInterrupt.UserClick();
  messages.answers.push_back(MessageAnswer::Cancel);
  form.cmdResetData.UserClick();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Please confirm to reset all values.   ");
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Question);
  EXPECT_EQ(messages.shown[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(messages.shown[0].title, "Tickwright");
  EXPECT_EQ(form.txtFreq.Text(), "20");

  form.cmdResetData.UserClick();
  EXPECT_EQ(form.txtFreq.Text(), "4");
  EXPECT_EQ(form.btnInterrupt.Caption(), kMicro) << "the reset keeps the display units";
  EXPECT_EQ(form.lblInterrupt.Caption(), "64.00");
}

TEST_F(CalculatorTest, ExitAsksFirst) {
  bool closed = false;
  form.OnClose = [&] { closed = true; };
  messages.answers.push_back(MessageAnswer::Cancel);
  form.cmdExit.UserClick();
  EXPECT_FALSE(closed);
  form.cmdExit.UserClick();
  EXPECT_TRUE(closed);
  EXPECT_EQ(messages.shown[1].text, "Please confirm to exit this programm!   ");
}

TEST_F(CalculatorTest, ValueBoxesSelectTheirWholeTextOnFocus) {
  form.txtFreq.UserEdit("1.8432");
  form.txtFreq.UserFocus();
  EXPECT_EQ(form.txtFreq.SelStart(), 0);
  EXPECT_EQ(form.txtFreq.SelLength(), 6);
  form.txtTimer[0].UserFocus();
  EXPECT_EQ(form.txtTimer[0].SelLength(), 0) << "the listing keeps its selection";
}

}  // namespace
}  // namespace tw::ui
