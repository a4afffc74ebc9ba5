// Timer4, Timer5 and Timer6 on the main window: offered only by a device that has them, the
// match timers Timer4 and Timer6 counting as Timer2 does, Timer5 as Timer1 does.

#include <string>
#include <vector>

#include "tests/ui/CalculatorFixture.h"

namespace tw::ui {
namespace {

class DeviceTimersTest : public CalculatorTest {
 protected:
  void Choose(std::string_view name) { ChooseDevice(form, name); }
  // Which of Timer4..Timer6 the window offers: button shown and enabled, tab shown.
  std::vector<int> OfferedHighTimers() const {
    std::vector<int> offered;
    for (int timer = 4; timer <= 6; ++timer) {
      const OptionButton& button = form.opTmr[static_cast<std::size_t>(timer)];
      EXPECT_EQ(button.Visible(), button.Enabled()) << timer;
      EXPECT_EQ(button.Visible(), form.Ts1.TabVisible(timer + 1)) << timer;
      if (button.Usable()) {
        offered.push_back(timer);
      }
    }
    return offered;
  }
  // A match timer at 20 MHz with prescaler 1:4, postscaler 1:5 and the match value 249.
  void SetUpMatchTimer(int timer) {
    SetUpTimer(form, k20MHz, timer);
    form.cbPre.UserSelect(form.cbPre.Find("1:4"));
    form.cbPost.UserSelect(form.cbPost.Find("1:5"));
    form.txtRegVal.UserEdit("249");
  }
};

TEST_F(DeviceTimersTest, Timer4To6AreOfferedOnlyByADeviceThatHasThem) {
  EXPECT_EQ(OfferedHighTimers(), std::vector<int>{});
  const struct {
    std::string_view device;
    std::vector<int> offered;
  } rows[] = {{"PIC16F1825", {4, 6}},
              {"PIC18F26K22", {4, 5, 6}},
              {"PIC18F2520", {}},
              {"PIC18F26K22", {4, 5, 6}},
              {"Any PIC18", {}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.device);
    Choose(row.device);
    EXPECT_EQ(OfferedHighTimers(), row.offered);
  }
  // "Any" is the window as it always was: Timer0..Timer3 and their four tabs.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(form.opTmr[i].Usable()) << i;
    EXPECT_TRUE(form.Ts1.TabVisible(static_cast<int>(i) + 1)) << i;
  }
  // A hidden tab takes no click.
  form.Ts1.UserSelect(6);
  EXPECT_EQ(form.Ts1.Selected(), 1);
  EXPECT_EQ(form.CurrentTimer(), 0);
}

TEST_F(DeviceTimersTest, MatchTimersCountAsTimer2Does) {
  Choose("PIC18F26K22");
  SetUpMatchTimer(2);
  const std::string timer2Period = form.lblInterrupt.Caption();
  for (const int timer : {4, 6}) {
    SCOPED_TRACE(timer);
    const std::string n = std::to_string(timer);
    SetUpMatchTimer(timer);
    EXPECT_EQ(form.lblInterrupt.Caption(), timer2Period);
    EXPECT_EQ(form.frPreload.Caption(), "PR" + n);
    EXPECT_EQ(form.lblTicks2Int.Caption(), "Counts to TMR" + n + " Reset:");
    EXPECT_TRUE(form.chkPR2.Visible());
    EXPECT_EQ(form.chkPR2.Caption(), "PR" + n + " Adjust");
    EXPECT_TRUE(form.lblNotePR2.Caption().starts_with("NOTE: When Timer" + n + " match PR" + n))
        << form.lblNotePR2.Caption();
    EXPECT_TRUE(form.cbPost.Enabled());
    EXPECT_TRUE(form.chkFosc.Checked());
    EXPECT_FALSE(form.chkFosc.Enabled());
    EXPECT_FALSE(form.opMode[1].Enabled());
    EXPECT_TRUE(form.opPIC18.Value());
    EXPECT_EQ(form.Ts1.Selected(), timer + 1);
    EXPECT_TRUE(form.txtTimer[static_cast<std::size_t>(timer)].Visible());
    EXPECT_NE(form.txtTimer[static_cast<std::size_t>(timer)].Text().find("PR" + n + " = 249 "),
              std::string::npos);
    // The chip line's mend names the box by its caption, and ticks it.
    EXPECT_EQ(form.cmdChipRemedy.Caption(), "Tick PR" + n + " Adjust");
    form.cmdChipRemedy.UserClick();
    EXPECT_TRUE(form.chkPR2.Checked());
    form.chkPR2.UserClick();
    // The adjustment box follows Timer2's rule: no room left at 255.
    form.txtRegVal.UserEdit("255");
    EXPECT_FALSE(form.chkPR2.Enabled());
  }
  // Back on Timer2 the box has Timer2's texts again, to the byte.
  form.opTmr[2].UserClick();
  EXPECT_EQ(form.chkPR2.Caption(), "PR2 Adjust");
  EXPECT_EQ(form.lblNotePR2.Caption(),
            "NOTE: When Timer2 match PR2 then you loss 1 cycle for Timer2 reset. Add here 1 cycle "
            "for time compensation.");
  EXPECT_EQ(form.frPreload.Caption(), "PR2");
}

TEST_F(DeviceTimersTest, Timer5CountsAsTimer1Does) {
  Choose("PIC18F26K22");
  std::string periods[2];
  for (const int timer : {1, 5}) {
    SCOPED_TRACE(timer);
    SetUpTimer(form, k4MHz, timer);
    form.cbPre.UserSelect(form.cbPre.Find("1:8"));
    form.txtRegVal.UserEdit("40000");
    EXPECT_TRUE(form.opMode[1].Value());
    EXPECT_FALSE(form.opMode[0].Enabled());
    EXPECT_TRUE(form.chkFosc.Enabled());
    EXPECT_FALSE(form.chkPR2.Visible());
    EXPECT_TRUE(form.opPIC18.Value());
    periods[timer == 5] = form.lblInterrupt.Caption();
  }
  EXPECT_EQ(periods[1], periods[0]);
  EXPECT_EQ(form.frPreload.Caption(), "TMR5 Preload");
  EXPECT_TRUE(form.txtTimer[5].Visible());
  EXPECT_NE(form.txtTimer[5].Text().find("TMR5H = $9C "), std::string::npos)
      << form.txtTimer[5].Text();
  EXPECT_EQ(form.lblTicks2Int.Caption(), "Cycles to interrupt:");
}

TEST_F(DeviceTimersTest, EachOfTheNewTimersKeepsItsOwnInputs) {
  Choose("PIC18F26K22");
  form.opTmr[4].UserClick();
  form.cbPre.UserSelect(2);
  form.cbPost.UserSelect(6);
  form.chkPR2.UserClick();
  form.txtRegVal.UserEdit("200");
  form.opTmr[5].UserClick();
  form.cbPre.UserSelect(3);
  form.txtRegVal.UserEdit("40000");
  form.txtOverhead.UserEdit("12");
  form.opTmr[6].UserClick();
  EXPECT_EQ(form.cbPre.ListIndex(), 0);
  EXPECT_EQ(form.cbPost.ListIndex(), 0);
  EXPECT_FALSE(form.chkPR2.Checked());
  form.opTmr[4].UserClick();
  EXPECT_EQ(form.cbPre.Text(), "1:16");
  EXPECT_EQ(form.cbPost.Text(), "1:7");
  EXPECT_TRUE(form.chkPR2.Checked());
  EXPECT_EQ(form.sl1.Value(), 200);
  form.opTmr[5].UserClick();
  EXPECT_EQ(form.cbPre.Text(), "1:8");
  EXPECT_EQ(form.sl1.Value(), 40000);
  EXPECT_EQ(form.txtOverhead.Text(), "12");
}

// SEARCH and the candidates work on the device's own lists; the 1825's match timers have 1:64.
TEST_F(DeviceTimersTest, SearchOnAMatchTimerFindsWhatItFindsOnTimer2) {
  for (const std::string_view device : {"PIC18F26K22", "PIC16F1825"}) {
    struct Found {
      std::string prescaler, postscaler;
      int preload;
      std::string period;
      std::size_t candidates;
    };
    std::vector<Found> found;
    for (const int timer : {2, 4, 6}) {
      SCOPED_TRACE(std::string(device) + " Timer" + std::to_string(timer));
      Choose(device);
      SetUpTimer(form, k20MHz, timer);
      form.txtSearchInt.UserEdit("1000000");
      form.cmdSearch.UserClick();
      const std::optional<search::CandidateTable> table = form.ListCandidates();
      ASSERT_TRUE(table.has_value());
      found.push_back({form.cbPre.Text(), form.cbPost.Text(), form.sl1.Value(),
                       form.lblInterrupt.Caption(), table->rows.size()});
    }
    for (const Found& other : {found[1], found[2]}) {
      EXPECT_EQ(other.prescaler, found[0].prescaler) << device;
      EXPECT_EQ(other.postscaler, found[0].postscaler) << device;
      EXPECT_EQ(other.preload, found[0].preload) << device;
      EXPECT_EQ(other.period, found[0].period) << device;
      EXPECT_EQ(other.candidates, found[0].candidates) << device;
    }
    EXPECT_EQ(found[0].period, "1,000,000") << device;
  }
}

TEST_F(DeviceTimersTest, ADeviceWithoutTheSelectedTimerGivesWayToTimer0) {
  const struct {
    int timer;
    std::string_view next;
  } rows[] = {{5, "PIC16F1825"}, {6, "Any PIC18"}, {4, "Any PIC16"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.next);
    Choose("PIC18F26K22");
    form.opTmr[static_cast<std::size_t>(row.timer)].UserClick();
    ASSERT_EQ(form.CurrentTimer(), row.timer);
    Choose(row.next);
    EXPECT_EQ(form.CurrentTimer(), 0);
    EXPECT_TRUE(form.opTmr[0].Value());
    EXPECT_FALSE(form.opTmr[static_cast<std::size_t>(row.timer)].Visible());
    EXPECT_EQ(form.Ts1.Selected(), 1);
    EXPECT_TRUE(form.txtTimer[0].Visible());
    EXPECT_FALSE(form.txtTimer[static_cast<std::size_t>(row.timer)].Visible());
    EXPECT_EQ(form.chkPR2.Caption(), "PR2 Adjust");
  }
}

}  // namespace
}  // namespace tw::ui
