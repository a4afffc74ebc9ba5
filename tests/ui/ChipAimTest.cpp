// The chip line with a wanted period or frequency in the search boxes: it compares the chip
// with the wanted figure, and its mend is the setting that brings the chip nearest to it.

#include <string>
#include <vector>

#include "CalculatorFixture.h"

namespace tw::ui {
namespace {

struct AimCase {
  const char* name;
  Action inputs;  // everything up to and including the search
  std::string causes;
  std::string mend;  // the button's caption; empty: no button
  // After the mend, or after applying the top row of the candidates ranked by the chip (without
  // a mend, the setting is that row already):
  long value;
  std::string causesAfter;
};

void PrintTo(const AimCase& row, std::ostream* os) {
  *os << row.name;
}

TextBox& PeriodBox(frmCalculator& form) {
  return form.txtSearchInt;
}
TextBox& FrequencyBox(frmCalculator& form) {
  return form.txtSearchFreq;
}

Action Wanted(TextBox& (*boxOf)(frmCalculator&), std::string text, Action before = {}) {
  return [=](frmCalculator& form) {
    if (before) {
      before(form);
    }
    boxOf(form).UserEdit(text);
    form.cmdSearch.UserClick();
  };
}

const Action kTimer2At20MHz = [](frmCalculator& form) { SetUpTimer(form, k20MHz, 2); };

class ChipAimTest : public CalculatorTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(ChipAimTest, TheMendBringsTheChipToTheWantedFigure) {
  const AimCase& row = GetParam();
  row.inputs(form);
  EXPECT_EQ(form.lblChipCauses.Caption(), row.causes);
  EXPECT_EQ(form.cmdChipRemedy.Visible(), !row.mend.empty());
  EXPECT_EQ(form.cmdChipRemedy.Caption(), row.mend);
  if (row.mend.empty()) {
    return;
  }
  form.cmdChipRemedy.UserClick();
  EXPECT_EQ(form.sl1.Value(), row.value);
  EXPECT_EQ(form.lblChipCauses.Caption(), row.causesAfter);
  EXPECT_FALSE(form.cmdChipRemedy.Visible()) << form.cmdChipRemedy.Caption();
}

TEST_P(ChipAimTest, TheTopCandidateRankedByTheChipIsTheMend) {
  const AimCase& row = GetParam();
  row.inputs(form);
  form.chkRankByChip.UserClick();
  const std::optional<search::CandidateTable> table = form.ListCandidates();
  ASSERT_TRUE(table && !table->rows.empty());
  form.ApplyCandidate(table->rows.front());
  EXPECT_EQ(form.sl1.Value(), row.value);
  EXPECT_EQ(form.lblChipCauses.Caption(), row.causesAfter);
  EXPECT_FALSE(form.cmdChipRemedy.Visible()) << form.cmdChipRemedy.Caption();
}

INSTANTIATE_TEST_SUITE_P(
    Chip, ChipAimTest,
    ::testing::Values(
        // SEARCH sets PR2 = 250, exact in the window; the chip counts 251.
        AimCase{"Timer2_1ms", Wanted(PeriodBox, "1000000", kTimer2At20MHz),
                "Timer2 counts PR2 + 1; the chip is +0.40 % off the wanted 1000000 ns",
                "Use PR2 = 249: the chip makes 1,000,000 ns", 249,
                "Timer2 counts PR2 + 1; the chip makes the wanted 1000000 ns"},
        // The frequency search keeps 1:4 and 1:5; on the chip 1:1 and 1:4 make it as exactly,
        // with the finer resolution that ranks first.
        AimCase{"Timer2_5kHz_FinerScalersFirst",
                Wanted(FrequencyBox, "5000",
                       [](frmCalculator& form) {
                         kTimer2At20MHz(form);
                         form.cbPre.UserSelect(1);
                         form.cbPost.UserSelect(4);
                       }),
                "Timer2 counts PR2 + 1; the chip is -1.960784 % off the wanted 5000 Hz",
                "Use prescaler 1:1, postscaler 1:4, PR2 = 249: the chip makes 5,000.00 Hz", 249,
                "Timer2 counts PR2 + 1; the chip makes the wanted 5000 Hz"},
        // With "PR2 Adjust" the window counts as the chip does, and SEARCH finds 249 itself.
        AimCase{"Timer2_1ms_Pr2Adjust",
                Wanted(PeriodBox, "1000000",
                       [](frmCalculator& form) {
                         kTimer2At20MHz(form);
                         form.chkPR2.UserClick();
                       }),
                "the chip runs as shown; the chip makes the wanted 1000000 ns", "", 249,
                "the chip runs as shown; the chip makes the wanted 1000000 ns"},
        // The ISR cycles shorten the window's count, not the chip's: the chip wants 10000.
        AimCase{"Timer1_10ms_IsrOverhead",
                Wanted(PeriodBox, "10000000",
                       [](frmCalculator& form) {
                         SetUpTimer(form, k4MHz, 1);
                         form.txtOverhead.UserFocus();
                         form.txtOverhead.UserEdit("100");
                       }),
                "the ISR cycles are instruction cycles after the reload: they do not lengthen the "
                "period; the chip is -1.00 % off the wanted 10000000 ns",
                "Use TMR1 Preload = 55536: the chip makes 10,000,000 ns", 55536,
                "the ISR cycles are instruction cycles after the reload: they do not lengthen the "
                "period; the chip makes the wanted 10000000 ns"},
        // The reload's latency leaves Timer0 a cycle off, and no setting comes nearer.
        AimCase{
            "Timer0_1ms_AsNearAsItComes",
            Wanted(PeriodBox, "1000000", [](frmCalculator& form) { SetUpTimer(form, k4MHz, 0); }),
            "the reload comes 9 cycles after the overflow, rounded to whole prescaler counts: "
            "the period is +1 cycles off the count; writing the timer clears its 1:4 prescaler, "
            "so no reload value makes up the latency exactly; TMR0 does not count for 2 cycles "
            "after the write; the chip is +0.10 % off the wanted 1000000 ns, as near as it comes",
            "", 6,
            "the reload comes 9 cycles after the overflow, rounded to whole prescaler counts: "
            "the period is +1 cycles off the count; writing the timer clears its 1:4 prescaler, "
            "so no reload value makes up the latency exactly; TMR0 does not count for 2 cycles "
            "after the write; the chip is +0.10 % off the wanted 1000000 ns, as near as it comes"}),
    [](const ::testing::TestParamInfo<AimCase>& info) { return std::string(info.param.name); });

TEST_F(CalculatorTest, WithoutAWantedFigureTheMendsStayAsTheyAre) {
  SetUpTimer(form, k20MHz, 2);
  form.cbPre.UserSelect(1);
  form.cbPost.UserSelect(4);
  form.txtRegVal.UserEdit("250");
  EXPECT_EQ(form.lblChipCauses.Caption(), "Timer2 counts PR2 + 1: tick PR2 Adjust");
  EXPECT_EQ(form.cmdChipRemedy.Caption(), "Tick PR2 Adjust");
  // A wanted figure typed in aims the line at once; taking it away gives the mend back.
  form.txtSearchInt.UserEdit("1000000");
  EXPECT_EQ(form.cmdChipRemedy.Caption(), "Use PR2 = 249: the chip makes 1,000,000 ns");
  form.txtSearchInt.UserEdit("0");
  EXPECT_EQ(form.lblChipCauses.Caption(), "Timer2 counts PR2 + 1: tick PR2 Adjust");
  EXPECT_EQ(form.cmdChipRemedy.Caption(), "Tick PR2 Adjust");
}

}  // namespace
}  // namespace tw::ui
