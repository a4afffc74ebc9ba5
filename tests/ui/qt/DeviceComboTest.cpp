// The device choice through its widget: an editable list whose typed text narrows the entries.

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/ui/qt/QStringPrinter.h"
#include "tests/ui/qt/WindowFixture.h"

namespace tw::ui {
namespace {

class DeviceComboTest : public testing::WindowTest<> {
 protected:
  QComboBox* Combo() { return Get<QComboBox>("cbDevice"); }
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

TEST_F(DeviceComboTest, ATextThatNamesNoDeviceGoesBackToTheChosenOne) {
  QComboBox* combo = Combo();
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), "PIC12");
  combo->completer()->popup()->hide();
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  window->SyncWidgets();
  EXPECT_EQ(form.CurrentDevice(), nullptr);
  EXPECT_EQ(combo->currentText(), "Any PIC16");
  EXPECT_EQ(combo->count(), 21) << "typing never adds an entry";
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

}  // namespace
}  // namespace tw::ui
