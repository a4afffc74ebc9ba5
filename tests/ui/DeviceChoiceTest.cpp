// The device choice on the main window: a device offers its own timers and lists and keeps its
// series; "Any PIC16" and "Any PIC18" are the window as it always was.

#include <string>
#include <vector>

#include "tests/ui/CalculatorFixture.h"

namespace tw::ui {
namespace {

class DeviceChoiceTest : public CalculatorTest {
 protected:
  void Choose(std::string_view name) { ChooseDevice(form, name); }
  std::vector<bool> TimersEnabled() const {
    std::vector<bool> enabled;
    for (std::size_t i = 0; i < 4; ++i) {
      enabled.push_back(form.opTmr[i].Enabled());
    }
    return enabled;
  }
  std::vector<std::string> Listings() const {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < form.txtTimer.size(); ++i) {
      texts.push_back(form.txtTimer[i].Text());
    }
    return texts;
  }
};

TEST_F(DeviceChoiceTest, StartsOnAnyPic16WithEveryDeviceListed) {
  EXPECT_EQ(form.cbDevice.Text(), "Any PIC16");
  EXPECT_EQ(form.CurrentDevice(), nullptr);
  ASSERT_EQ(form.cbDevice.ItemCount(), 21);
  EXPECT_EQ(form.cbDevice.Item(1), "Any PIC18");
  EXPECT_EQ(form.cbDevice.Item(2), "PIC16F84");
  EXPECT_TRUE(form.cbDevice.Editable());
}

TEST_F(DeviceChoiceTest, ADeviceOffersOnlyItsTimersInItsSeries) {
  struct Row {
    std::string_view device;
    std::vector<bool> timers;
    bool pic18;
  };
  for (const Row& row : std::vector<Row>{{"PIC16F84", {true, false, false, false}, false},
                                         {"PIC16F628A", {true, true, true, false}, false},
                                         {"PIC18F4550", {true, true, true, true}, true},
                                         {"PIC18F26K22", {true, true, true, true}, true}}) {
    SCOPED_TRACE(row.device);
    Choose(row.device);
    EXPECT_EQ(TimersEnabled(), row.timers);
    EXPECT_EQ(form.opPIC18.Value(), row.pic18);
    EXPECT_EQ(form.opPIC16.Value(), !row.pic18);
  }
}

TEST_F(DeviceChoiceTest, ATimerTheDeviceLacksGivesWayToTimer0) {
  form.opTmr[3].UserClick();
  Choose("PIC16F628A");
  EXPECT_EQ(form.CurrentTimer(), 0);
  EXPECT_TRUE(form.opPIC16.Value());
  EXPECT_EQ(form.txtTimer[3].Text(), "NOT AVAILABLE");
  // Its tab goes back to the selected timer's.
  form.Ts1.UserSelect(4);
  EXPECT_EQ(form.CurrentTimer(), 0);
  EXPECT_EQ(form.Ts1.Selected(), 1);
  EXPECT_TRUE(form.txtTimer[0].Visible());
  EXPECT_FALSE(form.txtTimer[3].Visible());
}

TEST_F(DeviceChoiceTest, EnhancedMidRangeTimer2Offers64) {
  Choose("PIC16F1823");
  SetUpTimer(form, k4MHz, 2);
  ASSERT_EQ(form.cbPre.ItemCount(), 4);
  form.cbPre.UserSelect(3);
  EXPECT_EQ(form.cbPre.Text(), "1:64");
  EXPECT_EQ(form.txtPreBits.Text(), "11");
  form.txtRegVal.UserEdit("100");
  // 100 counts of 64 instruction cycles of 1 us.
  EXPECT_EQ(form.lblInterrupt.Caption(), "6,400,000");
  EXPECT_NE(form.txtTimer[2].Text().find("T2CON.T2OUTPS3 "), std::string::npos);
  EXPECT_NE(form.txtTimer[2].Text().find("T2CON = %00000111 "), std::string::npos);
}

TEST_F(DeviceChoiceTest, ThePic18DeviceKeepsItsSeriesThroughTheModeRules) {
  Choose("PIC18F4520");
  // Any PIC18 would end on PIC16 here: Timer1 passes through 8-bit, which selects PIC16.
  form.opTmr[1].UserClick();
  EXPECT_TRUE(form.opPIC18.Value());
  form.opTmr[0].UserClick();
  form.opMode[0].UserClick();
  EXPECT_TRUE(form.opPIC18.Value());
  EXPECT_EQ(form.cbDevice.Text(), "PIC18F4520");
}

TEST_F(DeviceChoiceTest, APic16DeviceHasNo16BitTimer0) {
  form.opMode[1].UserClick();
  ASSERT_TRUE(form.opPIC18.Value());
  Choose("PIC16F877A");
  EXPECT_TRUE(form.opMode[0].Value());
  EXPECT_FALSE(form.opMode[1].Enabled());
  EXPECT_TRUE(form.opPIC16.Value());
}

TEST_F(DeviceChoiceTest, ClickingTheOtherSeriesChoosesAnyDeviceOfIt) {
  Choose("PIC18F2520");
  form.opPIC16.UserClick();
  EXPECT_EQ(form.cbDevice.Text(), "Any PIC16");
  EXPECT_EQ(form.CurrentDevice(), nullptr);
  EXPECT_EQ(TimersEnabled(), (std::vector<bool>{true, true, true, true}));
}

// After a device, "Any" gives the same window as one that never chose a device.
TEST_F(DeviceChoiceTest, AnyRestoresTheListingsByteForByte) {
  ProgramValues freshValues = StartUpValues();
  RecordingMessageBox freshMessages;
  frmCalculator fresh{freshValues, freshMessages};
  fresh.Form_Load();
  for (frmCalculator* f : {&form, &fresh}) {
    SetUpTimer(*f, k20MHz, 1);
    f->txtRegVal.UserEdit("1234");
  }
  Choose("PIC16F1825");
  EXPECT_NE(Listings()[1], fresh.txtTimer[1].Text());
  Choose("Any PIC16");
  std::vector<std::string> freshListings;
  for (std::size_t i = 0; i < fresh.txtTimer.size(); ++i) {
    freshListings.push_back(fresh.txtTimer[i].Text());
  }
  EXPECT_EQ(Listings(), freshListings);
  EXPECT_EQ(form.lblInterrupt.Caption(), fresh.lblInterrupt.Caption());
}

TEST_F(DeviceChoiceTest, ResetValuesReturnsToAnyPic16) {
  Choose("PIC18F26K22");
  messages.answers.push_back(MessageAnswer::Ok);
  form.cmdResetData.UserClick();
  EXPECT_EQ(form.cbDevice.Text(), "Any PIC16");
  EXPECT_EQ(form.CurrentDevice(), nullptr);
  EXPECT_TRUE(form.opPIC16.Value());
  EXPECT_EQ(TimersEnabled(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(DeviceChoiceTest, ATypedNameChoosesTheOneDeviceItStandsForAndSaysWhenThereIsNone) {
  struct Row {
    std::string_view typed;
    std::string_view chosen;  // the box's entry afterwards; empty: nothing chosen
    std::string_view message;
  };
  for (const Row& row : std::vector<Row>{
           {"pic18f14k22", "PIC18F14K22", ""},
           {"18f4520", "PIC18F4520", ""},  // the only name that holds it
           {"26k2", "PIC18F26K22", ""},
           {"PIC16F88", "PIC16F88", ""},  // a whole name, though PIC16F886 holds it too
           {"any pic18", "Any PIC18", ""},
           {"PIC12F675", "", "No device in the list is named \"PIC12F675\"."},
           {"16F88", "", "\"16F88\" is part of several device names: type more of the name."}}) {
    SCOPED_TRACE(row.typed);
    ChooseDevice(form, "Any PIC16");
    messages.shown.clear();
    EXPECT_EQ(form.cbDevice.UserEnter(row.typed), !row.chosen.empty());
    EXPECT_EQ(form.cbDevice.Text(), row.chosen.empty() ? "Any PIC16" : row.chosen);
    if (row.message.empty()) {
      EXPECT_TRUE(messages.shown.empty());
    } else {
      ASSERT_EQ(messages.shown.size(), 1U);
      EXPECT_EQ(messages.shown[0].text, row.message);
      EXPECT_EQ(messages.shown[0].icon, MessageIcon::Information);
    }
  }
  EXPECT_FALSE(form.cbComment.UserEnter("mikroC")) << "only an editable list takes typing";
}

TEST_F(DeviceChoiceTest, TheSeriesButtonsAndTheDeviceBoxAlwaysAgree) {
  form.opPIC18.UserClick();
  EXPECT_EQ(form.cbDevice.Text(), "Any PIC18");
  form.opPIC16.UserClick();
  EXPECT_EQ(form.cbDevice.Text(), "Any PIC16");
  // The rules that switch the series for "Any" switch the box with it.
  form.opTmr[3].UserClick();
  EXPECT_EQ(form.cbDevice.Text(), "Any PIC18");
  form.opTmr[0].UserClick();
  form.opMode[1].UserClick();
  form.opMode[0].UserClick();
  EXPECT_TRUE(form.opPIC16.Value());
  EXPECT_EQ(form.cbDevice.Text(), "Any PIC16");
  // A device of the series clicked stays; one of the other series gives way to "Any".
  ChooseDevice(form, "PIC18F4520");
  form.opPIC18.UserClick();
  EXPECT_EQ(form.cbDevice.Text(), "PIC18F4520");
  form.opPIC16.UserClick();
  EXPECT_EQ(form.cbDevice.Text(), "Any PIC16");
  EXPECT_TRUE(form.opPIC16.Value());
}

}  // namespace
}  // namespace tw::ui
