// The device choice through its widget: an editable list whose typed text narrows the entries.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/ui/qt/QStringPrinter.h"
#include "tests/ui/qt/UserInput.h"
#include "tests/ui/qt/WindowFixture.h"

namespace tw::ui {
namespace {

class DeviceComboTest : public testing::WindowTest<> {
 protected:
  // Typing goes to the focus: the window is the active one.
  void SetUp() override { Open(true); }
  QComboBox* Combo() { return Get<QComboBox>("cbDevice"); }
  void Pick(const QString& name) {
    QComboBox* combo = Combo();
    const int index = combo->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    window->SyncWidgets();
  }
  QRadioButton* Timer(int timer) {
    return Get<QRadioButton>(("opTmr(" + std::to_string(timer) + ")").c_str());
  }
};

TEST_F(DeviceComboTest, TypingNarrowsTheListAndEnterChoosesTheDevice) {
  QComboBox* combo = Combo();
  ASSERT_TRUE(combo->isEditable());
  EXPECT_EQ(combo->currentText(), "Any PIC16");
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), "26k2");
  EXPECT_EQ(combo->completer()->completionCount(), 1);
  EXPECT_EQ(combo->completer()->currentCompletion(), "PIC18F26K22");
  combo->completer()->popup()->hide();
  combo->lineEdit()->setText("pic18f26k22");
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  ASSERT_NE(form.CurrentDevice(), nullptr);
  EXPECT_EQ(form.CurrentDevice()->name, "PIC18F26K22");
  window->SyncWidgets();
  EXPECT_EQ(combo->currentText(), "PIC18F26K22");
  EXPECT_TRUE(Get<QRadioButton>("opPIC18")->isChecked());
}

TEST_F(DeviceComboTest, EnterWithTheCompletionShownChoosesTheOneDeviceTheTextStandsFor) {
  QComboBox* combo = Combo();
  for (const char* typed : {"PIC18F4520", "pic16f1825", "18f26k"}) {
    SCOPED_TRACE(typed);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), typed);
    QAbstractItemView* popup = combo->completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(combo->completer()->completionCount(), 1);
    QTest::keyClick(popup, Qt::Key_Return);
    window->SyncWidgets();
    ASSERT_NE(form.CurrentDevice(), nullptr);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8(form.CurrentDevice()->name.data(),
                                                      form.CurrentDevice()->name.size()));
  }
  EXPECT_EQ(combo->currentText(), "PIC18F26K22");
  EXPECT_TRUE(Get<QRadioButton>("opPIC18")->isChecked());
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DeviceComboTest, EnterOnATextThatNamesNoDeviceKeepsItAndSaysSo) {
  QComboBox* combo = Combo();
  combo->setFocus();
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), "PIC12");
  combo->completer()->popup()->hide();
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  window->SyncWidgets();
  EXPECT_EQ(form.CurrentDevice(), nullptr);
  EXPECT_EQ(combo->lineEdit()->text(), "PIC12") << "the text stays to be mended";
  ASSERT_EQ(messages.shown.size(), 1U);
  EXPECT_EQ(messages.shown[0].text, "No device in the list is named \"PIC12\".");
  EXPECT_EQ(combo->count(), 21) << "typing never adds an entry";
  // Leaving the box goes back to the chosen device, without a word more.
  Get("txtFreq")->setFocus();
  window->SyncWidgets();
  EXPECT_EQ(combo->currentText(), "Any PIC16");
  EXPECT_EQ(messages.shown.size(), 1U);
}

TEST_F(DeviceComboTest, TheSeriesButtonsChooseAnyOfTheirSeries) {
  testing::ClickIndicator(Get<QRadioButton>("opPIC18"));
  window->SyncWidgets();
  EXPECT_EQ(Combo()->currentText(), "Any PIC18");
  testing::ClickIndicator(Get<QRadioButton>("opPIC16"));
  window->SyncWidgets();
  EXPECT_EQ(Combo()->currentText(), "Any PIC16");
}

TEST_F(DeviceComboTest, PickingFromTheListChoosesAsWell) {
  QComboBox* combo = Combo();
  const int index = combo->findText("PIC16F84");
  ASSERT_GE(index, 0);
  combo->setCurrentIndex(index);
  emit combo->activated(index);
  EXPECT_EQ(form.CurrentDevice()->name, "PIC16F84");
  window->SyncWidgets();
  EXPECT_FALSE(Get<QRadioButton>("opTmr(1)")->isEnabled());
}

TEST_F(DeviceComboTest, ADeviceWithTimer4To6ShowsTheirButtonsAndTabsAndAnyHidesThem) {
  auto* tabs = Get<QTabBar>("Ts1");
  const auto layout = [this] {
    // The window lays itself out at the turns of the event loop after an action: all of them.
    QTest::qWait(50);
    return std::vector<QRect>{Get<QGroupBox>("frTimers")->geometry(),
                              Get<QGroupBox>("frPreload")->geometry(),
                              Get<QTabBar>("Ts1")->geometry()};
  };
  const std::vector<QRect> anyLayout = layout();
  Pick("PIC18F26K22");
  for (int timer = 4; timer <= 6; ++timer) {
    EXPECT_TRUE(Timer(timer)->isVisible()) << timer;
    EXPECT_TRUE(Timer(timer)->isEnabled()) << timer;
    EXPECT_TRUE(tabs->isTabVisible(timer)) << timer;
  }
  // The window still fits, and no caption is cut off.
  EXPECT_LE(window->height(), 728);
  for (auto* button : window->findChildren<QAbstractButton*>()) {
    if (button->isVisible()) {
      EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
    }
  }

  testing::ClickIndicator(Timer(4));
  window->SyncWidgets();
  EXPECT_EQ(form.CurrentTimer(), 4);
  EXPECT_EQ(tabs->currentIndex(), 4);
  EXPECT_EQ(Get<QGroupBox>("frPreload")->title(), "PR4");
  EXPECT_EQ(Get<QCheckBox>("chkPR2")->text(), "PR4 Adjust");
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(5).center());
  QTest::qWait(20);
  EXPECT_EQ(form.CurrentTimer(), 5);
  EXPECT_TRUE(Timer(5)->isChecked());

  Pick("Any PIC16");
  EXPECT_EQ(form.CurrentTimer(), 0);
  EXPECT_TRUE(Timer(0)->isChecked());
  EXPECT_EQ(tabs->currentIndex(), 0);
  for (int timer = 4; timer <= 6; ++timer) {
    EXPECT_FALSE(Timer(timer)->isVisible()) << timer;
    EXPECT_FALSE(tabs->isTabVisible(timer)) << timer;
  }
  EXPECT_EQ(Get<QCheckBox>("chkPR2")->text(), "PR2 Adjust");
  EXPECT_EQ(layout(), anyLayout) << "\"Any\" lays the window out as it always was";
}

}  // namespace
}  // namespace tw::ui
