// The main window through its real widgets, loaded as the program loads it.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "tests/ui/qt/QStringPrinter.h"
#include "tests/ui/qt/UserInput.h"
#include "tests/ui/qt/WindowFixture.h"
#include "tickwright/BuildSettings.h"
#include "ui/qt/MainWindow.h"

namespace tw::ui {
namespace {

using testing::ClickIndicator;

const QString kMicro = QString::fromUtf8("\u00b5s");

class MainWindowTest : public testing::WindowTest<> {
 protected:
  QString LabelText(const char* name) { return Get<QLabel>(name)->text(); }
  QString BoxText(const char* name) { return Get<QLineEdit>(name)->text(); }

  // Counts the runs of a handler while keeping what it does.
  static void Count(Handler& handler, int& runs) {
    handler = [inner = handler, &runs] {
      ++runs;
      if (inner) {
        inner();
      }
    };
  }
};

TEST_F(MainWindowTest, EveryControlIsShownByAWidgetOfItsKind) {
  for (const Control* control : form.Controls()) {
    QWidget* widget = window->WidgetFor(control->Name());
    ASSERT_NE(widget, nullptr) << control->Name();
    const char* kind = "QWidget";
    switch (control->Kind()) {
      case ControlKind::Label:
        kind = "QLabel";
        break;
      case ControlKind::TextBox:
        kind = static_cast<const TextBox*>(control)->MultiLine() ? "QPlainTextEdit" : "QLineEdit";
        break;
      case ControlKind::OptionButton:
        kind = "QRadioButton";
        break;
      case ControlKind::CheckBox:
        kind = "QCheckBox";
        break;
      case ControlKind::ComboBox:
        kind = "QComboBox";
        break;
      case ControlKind::CommandButton:
        kind = "QPushButton";
        break;
      case ControlKind::Slider:
        kind = "QSlider";
        break;
      case ControlKind::TabStrip:
        kind = "QTabBar";
        break;
      case ControlKind::Frame:
        kind = "QGroupBox";
        break;
      case ControlKind::PictureBox:
        break;
    }
    EXPECT_TRUE(widget->inherits(kind))
        << control->Name() << " is a " << widget->metaObject()->className();
  }
}

TEST_F(MainWindowTest, OpensWithTheCaptionTheDefaultsAndTheDesignStates) {
  EXPECT_EQ(window->windowTitle(),
            QString("Tickwright 0.9.7 - ") + QString::fromUtf8(build::kCopyright));
  EXPECT_EQ(LabelText("lblCycle"), "250");
  EXPECT_EQ(LabelText("lblInterrupt"), "64,000");
  EXPECT_EQ(LabelText("lblHz"), "15,625.00");
  EXPECT_EQ(LabelText("lblToInterrupt"), "256");
  EXPECT_EQ(BoxText("txtBin"), "% 00000000");
  EXPECT_EQ(BoxText("txtFreq"), "4");
  EXPECT_TRUE(Get<QRadioButton>("opFreq(5)")->isChecked());
  EXPECT_TRUE(Get<QRadioButton>("opFreq(5)")->font().bold());
  EXPECT_TRUE(Get<QRadioButton>("opMode(0)")->font().bold());
  EXPECT_EQ(Get<QComboBox>("cbPre")->currentText(), "1:1");
  EXPECT_EQ(Get<QComboBox>("cbComment")->currentText(), "mikroBasic");
  auto* link = Get<QLineEdit>("txtHyperlink");
  EXPECT_EQ(link->text(), "Homepage");
  EXPECT_TRUE(link->isReadOnly());
  EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(link->toolTip(), "Click here to check on homepage for update.");

  for (const char* hidden : {"opTmr(4)", "opTmr(5)", "cmdCrystalModes", "lblAdjust", "lblWDT", "p1",
                             "txtTimer(1)", "txtTimer(2)", "txtTimer(3)"}) {
    EXPECT_FALSE(window->WidgetFor(hidden)->isVisible()) << hidden;
  }
  for (const char* disabled : {"opTmr(4)", "opTmr(5)", "txtPostBits", "cbPost", "cmdBasic",
                               "cmdPascal", "cmdC", "cmdPicbasic", "cmdAssembler", "chkInclude"}) {
    EXPECT_FALSE(window->WidgetFor(disabled)->isEnabled()) << disabled;
  }
  auto* listing = Get<QPlainTextEdit>("txtTimer(0)");
  EXPECT_TRUE(listing->isVisible());
  EXPECT_TRUE(listing->toPlainText().startsWith("' Timer0"));
  EXPECT_TRUE(QFontInfo(listing->font()).fixedPitch());
  EXPECT_TRUE(Get<QPushButton>("cmdSearch")->isDefault());
}

TEST_F(MainWindowTest, FitsAScreenOf1024By768WithNoCaptionCutOff) {
  EXPECT_LE(window->width(), 1010);
  EXPECT_LE(window->height(), 728);
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisible()) {
      continue;
    }
    const auto* label = qobject_cast<QLabel*>(widget);
    const bool captioned = (label != nullptr && !label->wordWrap()) ||
                           qobject_cast<QAbstractButton*>(widget) != nullptr;
    if (captioned) {
      EXPECT_GE(widget->width(), widget->sizeHint().width()) << widget->objectName().toStdString();
      EXPECT_GE(widget->height(), widget->sizeHint().height())
          << widget->objectName().toStdString();
    }
  }
  auto* link = Get<QLineEdit>("txtHyperlink");
  EXPECT_GE(link->width(), link->fontMetrics().horizontalAdvance(link->text()));
}

TEST_F(MainWindowTest, PresetClickRunsItsHandlingOnceAndShowsTheOscillator) {
  int clicks = 0;
  Count(form.opFreq[10].OnClick, clicks);
  auto* preset = Get<QRadioButton>("opFreq(10)");
  EXPECT_EQ(preset->text(), "20 MHz");
  ClickIndicator(preset);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(BoxText("txtFreq"), "20");
  EXPECT_EQ(LabelText("lblInputOSC"), "MHz");
  EXPECT_TRUE(preset->isChecked());
  EXPECT_TRUE(preset->font().bold());
  EXPECT_FALSE(Get<QRadioButton>("opFreq(5)")->isChecked());
  EXPECT_FALSE(Get<QRadioButton>("opFreq(5)")->font().bold());
  EXPECT_EQ(LabelText("lblCycle"), "50");
}

// The chosen preset, timer, mode and series are shown in bold; the buttons beside them stay
// where they are. (A series can add lines to the window: only the places across count.)
TEST_F(MainWindowTest, ABoldChoiceMovesNoButtonBesideIt) {
  const auto places = [this] {
    QStringList placed;
    for (const QRadioButton* button : window->findChildren<QRadioButton*>()) {
      placed << QString("%1 at %2, %3 wide")
                    .arg(button->objectName())
                    .arg(button->mapTo(window.get(), QPoint()).x())
                    .arg(button->width());
    }
    return placed;
  };
  const QStringList before = places();
  for (const char* name :
       {"opFreq(0)", "opFreq(3)", "opFreq(11)", "opFreq(15)", "opTmr(1)", "opTmr(3)", "opTmr(2)",
        "opTmr(0)", "opPIC18", "opMode(1)", "opMode(0)", "opPIC16", "opFreq(5)"}) {
    ClickIndicator(Get<QRadioButton>(name));
    window->SyncWidgets();
    // The layout follows at the next turn of the event loop.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Get<QRadioButton>(name)->font().bold()) << name;
    EXPECT_EQ(places(), before) << name;
  }
}

TEST_F(MainWindowTest, TypingIntoTheOscillatorBoxClassifiesTheNumber) {
  Activate();
  auto* box = Get<QLineEdit>("txtFreq");
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
  QTest::qWait(20);
  ASSERT_EQ(box->selectedText(), "4");
  QTest::keyClicks(box, "65");
  EXPECT_EQ(box->text(), "65");
  EXPECT_EQ(LabelText("lblInputOSC"), "kHz");
  for (std::size_t i = 0; i < form.opFreq.size(); ++i) {
    EXPECT_FALSE(form.opFreq[i].Value()) << i;
  }
  EXPECT_FALSE(Get<QRadioButton>("opFreq(5)")->isChecked());

  // Letters are no number: the box goes back to "4".
  box->selectAll();
  QTest::keyClicks(box, "x");
  EXPECT_EQ(box->text(), "4");
  EXPECT_EQ(LabelText("lblInputOSC"), "MHz");
}

TEST_F(MainWindowTest, UnitButtonStepsThePeriodUnit) {
  auto* unit = Get<QPushButton>("btnInterrupt");
  QTest::mouseClick(unit, Qt::LeftButton);
  EXPECT_EQ(unit->text(), kMicro);
  EXPECT_EQ(LabelText("lblInterrupt"), "64.00");
  EXPECT_EQ(Get<QPushButton>("btnSearchInt")->text(), kMicro);
  EXPECT_EQ(LabelText("lblMinTxt"), kMicro);
}

TEST_F(MainWindowTest, UnitLabelStepsByMouseAndByKeyboard) {
  auto* cycle = Get<QLabel>("LabelCycle");
  QTest::mouseClick(cycle, Qt::LeftButton);
  EXPECT_EQ(cycle->text(), kMicro);
  EXPECT_EQ(LabelText("lblCycle"), "0.25");
  QTest::keyClick(cycle, Qt::Key_Space);
  EXPECT_EQ(cycle->text(), "ns");
}

TEST_F(MainWindowTest, ResetAnsweredWithCancelChangesNothingAndWithOkRestoresTheDefaults) {
  ClickIndicator(Get<QRadioButton>("opFreq(10)"));
  QTest::mouseClick(Get<QPushButton>("btnInterrupt"), Qt::LeftButton);
  auto* reset = Get<QPushButton>("cmdResetData");

  messages.answers.push_back(MessageAnswer::Cancel);
  QTest::mouseClick(reset, Qt::LeftButton);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Please confirm to reset all values.   ");
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Question);
  EXPECT_EQ(messages.shown[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(messages.shown[0].title, "Tickwright");
  EXPECT_EQ(BoxText("txtFreq"), "20");
  EXPECT_TRUE(Get<QRadioButton>("opFreq(10)")->isChecked());

  messages.answers.push_back(MessageAnswer::Ok);
  QTest::mouseClick(reset, Qt::LeftButton);
  EXPECT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(BoxText("txtFreq"), "4");
  EXPECT_TRUE(Get<QRadioButton>("opFreq(5)")->isChecked());
  EXPECT_FALSE(Get<QRadioButton>("opFreq(10)")->isChecked());
  // The units stay as the user chose them.
  EXPECT_EQ(Get<QPushButton>("btnInterrupt")->text(), kMicro);
  EXPECT_EQ(LabelText("lblInterrupt"), "64.00");
}

TEST_F(MainWindowTest, ExitAsksFirstAndTheTitleBarDoesNot) {
  auto* exit = Get<QPushButton>("cmdExit");
  messages.answers.push_back(MessageAnswer::Cancel);
  QTest::mouseClick(exit, Qt::LeftButton);
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(window->isVisible());

  messages.answers.push_back(MessageAnswer::Ok);
  QTest::mouseClick(exit, Qt::LeftButton);
  EXPECT_EQ(messages.shown.back().text, "Please confirm to exit this programm!   ");
  EXPECT_FALSE(window->isVisible());

  window->show();
  window->close();
  EXPECT_EQ(messages.shown.size(), 2u);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, EnterPressesSearchExceptInAListingOrOnAUnitLabel) {
  int searches = 0;
  Count(form.cmdSearch.OnClick, searches);
  QTest::keyClick(Get<QLineEdit>("txtRegVal"), Qt::Key_Return);
  EXPECT_EQ(searches, 1);
  QTest::keyClick(Get<QRadioButton>("opFreq(5)"), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(searches, 2);
  QTest::keyClick(Get<QComboBox>("cbPre"), Qt::Key_Return);
  EXPECT_EQ(searches, 3);

  Activate();
  auto* listing = Get<QPlainTextEdit>("txtTimer(0)");
  listing->setFocus();
  QTest::keyClick(listing, Qt::Key_Return);
  EXPECT_EQ(searches, 3);
  // A unit label takes Enter as its own click.
  auto* unit = Get<QLabel>("LabelCycle");
  QTest::keyClick(unit, Qt::Key_Return);
  EXPECT_EQ(searches, 3);
  EXPECT_EQ(unit->text(), kMicro);
}

TEST_F(MainWindowTest, ClickIntoAValueBoxSelectsItsWholeText) {
  Activate();
  auto* preload = Get<QLineEdit>("txtRegVal");
  form.sl1.SetValue(123);
  form.Recalculate();
  ASSERT_EQ(preload->text(), "123");
  QTest::mouseClick(preload, Qt::LeftButton, {},
                    QPoint(preload->width() - 4, preload->height() / 2));
  QTest::qWait(20);
  EXPECT_TRUE(preload->hasFocus());
  EXPECT_EQ(preload->selectedText(), "123");
  // Typing replaces the value.
  QTest::keyClicks(preload, "7");
  EXPECT_EQ(preload->text(), "7");
  EXPECT_EQ(form.sl1.Value(), 7);
}

TEST_F(MainWindowTest, ListingCanBeSelectedAndCopiedButNotChanged) {
  Activate();
  auto* listing = Get<QPlainTextEdit>("txtTimer(0)");
  const QString shown = listing->toPlainText();
  listing->setFocus();
  QTest::keyClick(listing, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(listing, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), shown);
  QTest::keyClicks(listing, "x");
  EXPECT_EQ(listing->toPlainText(), shown);
  // The listing's CR LF line breaks are shown as lines, not as stray characters.
  EXPECT_NE(form.txtTimer[0].Text().find("\r\n"), std::string::npos);
  EXPECT_FALSE(shown.contains(QLatin1Char('\r')));
  EXPECT_GT(listing->document()->blockCount(), 5);
}

TEST_F(MainWindowTest, ComboSelectionFromCodeRunsTheClickEvenForTheSameEntry) {
  int clicks = 0;
  Count(form.cbPre.OnClick, clicks);
  auto* prescaler = Get<QComboBox>("cbPre");
  form.cbPre.SetListIndex(form.cbPre.ListIndex());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(prescaler->currentIndex(), 0);
  form.cbPre.SetListIndex(2);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(prescaler->currentText(), "1:4");
  EXPECT_EQ(Get<QLineEdit>("txtPreBits")->palette().color(QPalette::Base), QColor(255, 255, 0));
}

TEST_F(MainWindowTest, PreloadSliderSetFromCodeRunsNothingAndAUserMoveRecalculates) {
  int moves = 0;
  Count(form.sl1.OnUserMove, moves);
  auto* slider = Get<QSlider>("sl1");
  form.sl1.SetValue(100);
  EXPECT_EQ(slider->value(), 100);
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(BoxText("txtRegVal"), "0");

  QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(BoxText("txtRegVal"), "101");
  EXPECT_EQ(BoxText("txtDecL"), "101");
}

TEST_F(MainWindowTest, TabClickShowsThatTimersListingAndSelectsTheTimer) {
  auto* tabs = Get<QTabBar>("Ts1");
  // TIMER4..TIMER6 wait, hidden, for a device that has those timers.
  ASSERT_EQ(tabs->count(), 7);
  for (int i = 0; i < tabs->count(); ++i) {
    EXPECT_EQ(tabs->isTabVisible(i), i < 4) << i;
  }
  EXPECT_EQ(tabs->tabText(2), "TIMER2");
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
  QTest::qWait(20);
  EXPECT_EQ(tabs->currentIndex(), 2);
  EXPECT_TRUE(Get<QRadioButton>("opTmr(2)")->isChecked());
  EXPECT_TRUE(Get<QPlainTextEdit>("txtTimer(2)")->isVisible());
  EXPECT_FALSE(Get<QPlainTextEdit>("txtTimer(0)")->isVisible());
  EXPECT_TRUE(Get<QPlainTextEdit>("txtTimer(2)")->toPlainText().startsWith("' Timer2"));
  EXPECT_EQ(Get<QGroupBox>("frPreload")->title(), "PR2");
}

TEST_F(MainWindowTest, CoverLiesOverTheWholeWindowWhileShown) {
  form.p1.SetVisible(true);
  QWidget* cover = window->WidgetFor("p1");
  EXPECT_TRUE(cover->isVisible());
  EXPECT_EQ(cover->geometry(), window->rect());
  EXPECT_EQ(window->childAt(window->width() / 2, window->height() / 2), cover);
  form.p1.SetVisible(false);
  EXPECT_FALSE(cover->isVisible());
}

}  // namespace
}  // namespace tw::ui
