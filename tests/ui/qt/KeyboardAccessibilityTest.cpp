// The main window without a mouse: mnemonics, the Tab order, keys on the unit labels, Enter,
// and what a screen reader is told about each control.

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/qt/QStringPrinter.h"
#include "tests/ui/qt/WindowFixture.h"
#include "ui/qt/CustomWidgets.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/frmOscMode.h"

namespace tw::ui {
namespace {

const QString kMicro = QString::fromUtf8("\u00b5s");

// Keys go to the active window only.
class KeyboardAccessibilityTest : public testing::WindowTest<> {
 protected:
  void SetUp() override { Open(true); }

  static QString Text(QWidget* widget, QAccessible::Text kind) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(kind) : QStringLiteral("<no interface>");
  }
  QString Name(const char* widget) const { return Text(Get(widget), QAccessible::Name); }
  QString Value(const char* widget) const { return Text(Get(widget), QAccessible::Value); }

  // The name a screen reader announces. Qt on Unix names a list by its entry, as the desktop's
  // accessibility bus expects, and tells the list's caption through the labelled-by relation.
  static QString Called(QWidget* widget) {
#ifdef Q_OS_UNIX
    if (qobject_cast<QComboBox*>(widget) != nullptr) {
      const auto labels =
          QAccessible::queryAccessibleInterface(widget)->relations(QAccessible::Label);
      return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
    }
#endif
    return Text(widget, QAccessible::Name);
  }

  // Presses Tab (or Shift+Tab) where the focus is and tells where it went.
  static QString Tab(bool back = false) {
    QWidget* at = QApplication::focusWidget();
    if (at == nullptr) {
      return {};
    }
    QTest::keyClick(at, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QWidget* now = QApplication::focusWidget();
    return now != nullptr ? now->objectName() : QString();
  }

  // Every stop of one round of Tab presses, from the widget named first.
  std::vector<std::string> TabRound(const char* first) {
    Get(first)->setFocus(Qt::TabFocusReason);
    std::vector<std::string> stops{first};
    for (int i = 0; i < 200; ++i) {
      const std::string next = Tab().toStdString();
      if (next == first) {
        break;
      }
      stops.push_back(next);
    }
    return stops;
  }
};

TEST_F(KeyboardAccessibilityTest, MnemonicsPressInfoAndExit) {
  // A mnemonic presses its button as a short animated click, a moment after the key.
  int infos = 0;
  form.cmdInfo.OnClick = [&infos] { ++infos; };
  QTest::keyClick(window.get(), Qt::Key_I, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&infos] { return infos == 1; }));

  messages.answers.push_back(MessageAnswer::Cancel);
  QTest::keyClick(window.get(), Qt::Key_X, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([this] { return messages.shown.size() == 1; }));
  EXPECT_EQ(messages.shown[0].text, "Please confirm to exit this programm!   ");
  EXPECT_TRUE(window->isVisible());
  messages.answers.push_back(MessageAnswer::Ok);
  QTest::keyClick(window.get(), Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isVisible(); }));
  EXPECT_EQ(infos, 1);
}

TEST(OscModeKeyboardTest, AltCClosesWithoutDiscarding) {
  frmOscMode dialog;
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }));
  EXPECT_FALSE(dialog.IsDiscarded());
}

TEST_F(KeyboardAccessibilityTest, TabWalksTheBandsTopToBottomAndEachBandLeftToRight) {
  // At the defaults (PIC16, Timer0, 8-bit): hidden and disabled controls are passed over, and
  // the option buttons of a frame are one stop, the selected button.
  const std::vector<std::string> expected = {
      // top band: the selected oscillator preset, the box of "Other", its unit and Fosc/4
      "opFreq(5)", "txtFreq", "lblInputOSC", "chkFosc", "opTmr(0)", "opMode(0)", "txtPreBits",
      "cbPre", "chkUseScaler", "LabelHz2", "LabelHz", "LabelCycle", "cmdInfo", "cmdResetData",
      "cmdExit",
      // preload band: the slider between its step buttons, the box between SET MIN and SET MAX
      "cmdL", "sl1", "cmdR", "cmdSl1Min", "txtRegVal", "cmdSl1Max", "chkTMR0",
      // interrupt service cycles and results
      "slTimeout", "txtTimeout", "txtOverhead", "btnInterrupt", "btnHertz",
      // search
      "cmdSearch", "txtSearchInt", "btnSearchInt", "txtSearchFreq", "btnSearchHertz",
      // language, values row by row, series
      "cbComment", "txtHexH", "txtHexL", "txtBin", "txtDecH", "txtDecL", "opPIC16",
      // listing
      "Ts1", "txtTimer(0)"};
  const std::set<std::string> known(expected.begin(), expected.end());

  const std::vector<std::string> round = TabRound("opFreq(5)");
  std::vector<std::string> walked;
  for (const std::string& stop : round) {
    // Controls other work adds to the window may come between; the order of these is the test.
    if (known.count(stop) != 0) {
      walked.push_back(stop);
    }
  }
  EXPECT_EQ(walked, expected);
  // The round comes back to the start, so no stop is a dead end.
  EXPECT_EQ(QApplication::focusWidget(), Get("opFreq(5)"));
  EXPECT_EQ(Tab(/*back=*/true).toStdString(), round.back());
}

TEST_F(KeyboardAccessibilityTest, TabOrderFollowsControlsThatBecomeUsable) {
  // Timer2 enables the postscaler and "PR2 Adjust"; each takes its place in its band.
  QTest::mouseClick(Get("opTmr(2)"), Qt::LeftButton, {}, QPoint(6, Get("opTmr(2)")->height() / 2));
  const std::vector<std::string> round = TabRound("txtPreBits");
  auto at = [&round](const char* name) {
    return std::find(round.begin(), round.end(), name) - round.begin();
  };
  ASSERT_LT(at("cbPost"), static_cast<long>(round.size()));
  EXPECT_LT(at("cbPre"), at("txtPostBits"));
  EXPECT_LT(at("txtPostBits"), at("cbPost"));
  EXPECT_LT(at("cbPost"), at("chkUseScaler"));
  ASSERT_LT(at("chkPR2"), static_cast<long>(round.size()));
  EXPECT_LT(at("cmdSl1Max"), at("chkPR2"));
  EXPECT_LT(at("chkPR2"), at("slTimeout"));
}

TEST_F(KeyboardAccessibilityTest, ArrowKeysMoveAndSelectWithinAFrameAndTabTakesTheSelected) {
  auto key = [](Qt::Key pressed) {
    QTest::keyClick(QApplication::focusWidget(), pressed);
    return QApplication::focusWidget()->objectName().toStdString();
  };
  Get("opFreq(5)")->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(key(Qt::Key_Right), "opFreq(6)");
  EXPECT_TRUE(form.opFreq[6].Value());
  EXPECT_EQ(form.OscillatorHz(), 8e6);
  EXPECT_EQ(key(Qt::Key_Down), "opFreq(7)");
  EXPECT_EQ(key(Qt::Key_Up), "opFreq(6)");
  EXPECT_EQ(key(Qt::Key_Left), "opFreq(5)");
  EXPECT_EQ(form.OscillatorHz(), 4e6);
  // Round from the first to the last ("Other") and back.
  Get("opFreq(0)")->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(key(Qt::Key_Left), "opFreq(16)");
  EXPECT_EQ(key(Qt::Key_Right), "opFreq(0)");
  // Tab leaves the frame from whichever is selected, Shift+Tab comes back to it.
  EXPECT_EQ(Tab().toStdString(), "txtFreq");
  EXPECT_EQ(Tab(/*back=*/true).toStdString(), "opFreq(0)");

  // Hidden and disabled buttons are passed over: Timer4 and Timer5, and the 16-bit mode that
  // only Timer0 of PIC18 has.
  Get("opTmr(3)")->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(key(Qt::Key_Right), "opTmr(0)");
  EXPECT_EQ(key(Qt::Key_Left), "opTmr(3)");
  EXPECT_EQ(key(Qt::Key_Left), "opTmr(2)");
  EXPECT_EQ(form.CurrentTimer(), 2);
  ASSERT_FALSE(form.opMode[1].Enabled());
  Get("opMode(0)")->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(key(Qt::Key_Right), "opMode(0)");
  // The stop follows a selection made from code too.
  form.opTmr[1].SetValue(true);
  EXPECT_EQ(Get("opTmr(1)")->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(Get("opTmr(2)")->focusPolicy(), Qt::ClickFocus);
}

TEST_F(KeyboardAccessibilityTest, UnitLabelsTakeSpaceAndEnterAndSearchTakesEnterElsewhere) {
  int searches = 0;
  form.cmdSearch.OnClick = [&searches] { ++searches; };
  for (const char* unit : {"LabelHz2", "LabelHz", "LabelCycle", "lblInputOSC"}) {
    auto* label = qobject_cast<QLabel*>(Get(unit));
    ASSERT_NE(label, nullptr) << unit;
    label->setFocus(Qt::TabFocusReason);
    for (const auto key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
      const QString before = label->text();
      QTest::keyClick(label, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      EXPECT_NE(label->text(), before) << unit << " key " << key;
    }
  }
  EXPECT_EQ(searches, 0);

  // Enter at every other stop of the round presses "SEARCH", except in the listing.
  for (const std::string& stop : TabRound("opFreq(5)")) {
    QWidget* widget = Get(stop.c_str());
    widget->setFocus(Qt::TabFocusReason);
    const bool ownsEnter = qobject_cast<ClickLabel*>(widget) != nullptr || stop == "txtTimer(0)";
    const int before = searches;
    QTest::keyClick(widget, Qt::Key_Return);
    EXPECT_EQ(searches, ownsEnter ? before : before + 1) << stop;
  }
}

// What a screen reader reads of a control: name, value, description.
struct Announcement {
  const char* widget;
  QString name;
  QString value;
  QString description;
};

TEST_F(KeyboardAccessibilityTest, ControlsAnnounceCaptionValueAndToolTip) {
  const QString unitTip = "Click here for change measure unit";
  const Announcement rows[] = {
      // result values named after their frame or caption label, units after their value
      {"lblInterrupt", "Interrupt Period", "64,000", ""},
      {"btnInterrupt", "Interrupt Period unit", "ns", unitTip},
      {"lblHz", "Interrupt Frequency", "15,625.00", ""},
      {"lblCycle", "Instruction Cycle", "250", ""},
      {"LabelCycle", "Instruction Cycle unit", "ns", unitTip},
      {"lblClockFreq", "Clock Frequency", "4", ""},
      {"LabelHz2", "Clock Frequency unit", "MHz", unitTip},
      {"lblToInterrupt", "Cycles to interrupt", "256", ""},
      {"lblMinTxt", "min. Interrupt Period unit", "ns", ""},
      // boxes and sliders named after their frame
      {"txtRegVal", "TMR0 Preload", "0", ""},
      {"sl1", "TMR0 Preload", "0", ""},
      {"txtOverhead", "ISR Overhead  (cycles)", "0",
       "Further cycles of your interrupt routine (up to 32767), counted into every period."},
      {"txtFreq", "Input OSC Frequencies", "4", "Only numbers from 0 to 64000000"},
      {"txtSearchInt", "Search Interrupt Period", "0", "Only valid numbers"},
      {"txtHexL", "HEX TMRL", "0", ""},
      // lists named after their frame, their value the entry
      {"cbPre", "Prescaler", "1:1", "Select Prescaler"},
      {"cbComment", "Language", "mikroBasic", ""},
      // buttons and boxes by their own caption; a frame's tool tip describes its members
      {"opFreq(5)", "4 MHz", "", ""},
      {"chkFosc", "Fosc/4:", "", "disable/enable Fosc/4"},
      {"opMode(0)", "8-Bit", "", "In PIC18 Series you can use the Timer0 in both modes"},
      {"cmdExit", "Exit", "", ""},
      {"cmdSearch", "SEARCH", "",
       "Type a wanted interrupt period or frequency, click its unit to step it, then click "
       "SEARCH to set the scalers and the preload for it."},
      {"txtTimer(0)", "TIMER0", "", ""},
  };
  for (const Announcement& row : rows) {
    QWidget* widget = Get(row.widget);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(Called(widget), row.name) << row.widget;
    if (qobject_cast<QComboBox*>(widget) != nullptr) {
      // What Windows reads as the list's name.
      EXPECT_EQ(widget->accessibleName(), row.name) << row.widget;
    }
    if (!row.value.isEmpty()) {
      EXPECT_EQ(Text(widget, QAccessible::Value), row.value) << row.widget;
    }
    EXPECT_EQ(Text(widget, QAccessible::Description), row.description) << row.widget;
  }
  QAccessibleInterface* unit = QAccessible::queryAccessibleInterface(Get("LabelCycle"));
  EXPECT_EQ(unit->role(), QAccessible::Button);
  EXPECT_TRUE(unit->state().focusable);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Get("lblInterrupt"))->role(),
            QAccessible::StaticText);
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(Get("opFreq(5)"))->state().checked);
}

TEST_F(KeyboardAccessibilityTest, NamesAndValuesFollowWhatTheWindowShows) {
  QTest::mouseClick(Get("btnInterrupt"), Qt::LeftButton);
  EXPECT_EQ(Value("btnInterrupt"), kMicro);
  EXPECT_EQ(Value("lblInterrupt"), "64.00");
  EXPECT_EQ(Value("lblMinTxt"), kMicro);
  EXPECT_EQ(Name("btnInterrupt"), "Interrupt Period unit");

  // Timer2 counts to PR2: the preload frame and the counts caption change, so do the names.
  QTest::mouseClick(Get("opTmr(2)"), Qt::LeftButton, {}, QPoint(6, Get("opTmr(2)")->height() / 2));
  ASSERT_EQ(form.frPreload.Caption(), "PR2");
  EXPECT_EQ(Name("txtRegVal"), "PR2");
  EXPECT_EQ(Name("sl1"), "PR2");
  EXPECT_EQ(Name("lblToInterrupt"), "Counts to TMR2 Reset");
}

TEST_F(KeyboardAccessibilityTest, PressingAUnitByItsAccessibleActionStepsIt) {
  for (const char* unit : {"btnInterrupt", "LabelCycle"}) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(Get(unit));
    ASSERT_NE(face->actionInterface(), nullptr) << unit;
    ASSERT_TRUE(
        face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
        << unit;
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(face->text(QAccessible::Value), kMicro) << unit;
  }
  EXPECT_EQ(Value("lblCycle"), "0.25");
}

TEST_F(KeyboardAccessibilityTest, EveryShownControlHasAName) {
  for (const Control* control : form.Controls()) {
    QWidget* widget = window->WidgetFor(control->Name());
    // Frames are read as groups by their caption; "p1" only covers the window.
    if (widget == nullptr || !widget->isVisible() || control->Kind() == ControlKind::Frame ||
        control->Kind() == ControlKind::PictureBox) {
      continue;
    }
    EXPECT_FALSE(Text(widget, QAccessible::Name).isEmpty()) << control->Name();
  }
}

TEST_F(KeyboardAccessibilityTest, NamesHoldWhenAScreenReaderWatchedTheWindowBeingBuilt) {
  // With assistive technology active, each change the binding makes while it builds the window
  // is also announced, through the interfaces Qt has made by then.
  window.reset();
  QAccessible::setActive(true);
  Open(true);
  QAccessible::setActive(false);
  EXPECT_EQ(Name("lblInterrupt"), "Interrupt Period");
  EXPECT_EQ(Value("lblInterrupt"), "64,000");
  EXPECT_EQ(Name("LabelCycle"), "Instruction Cycle unit");
}

}  // namespace
}  // namespace tw::ui
