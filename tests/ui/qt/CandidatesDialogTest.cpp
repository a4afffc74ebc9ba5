// "All candidates..." through the real widgets: the button in the search frame, the dialog it
// opens over the main window, and applying a row from it.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "tests/ui/RecordingShell.h"
#include "tests/ui/qt/ModalDriver.h"
#include "tests/ui/qt/QStringPrinter.h"
#include "tests/ui/qt/WindowFixture.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtDialogHost.h"
#include "ui/qt/frmCandidates.h"

namespace tw::ui {
namespace {

using testing::WhenModal;

// The dialog host of the window program, made before the form that opens its dialogs.
struct DialogHostFirst {
  testing::RecordingShell shell;
  QtDialogHost dialogs{shell, [](bool) {}};
};

class CandidatesDialogTest : protected DialogHostFirst, public testing::WindowTest<> {
 protected:
  CandidatesDialogTest() : WindowTest(&dialogs) {}

  void SetUp() override {
    dialogs.SetForm(&form);
    Open();
  }

  // 20 MHz, Timer2, 1 ms wanted: 48 rows, the exact 1:4, 1:5, 250 on top.
  void WantOneMsOnTimer2() {
    form.opFreq[10].UserClick();
    form.opTmr[2].UserClick();
    form.txtSearchInt.UserEdit("1000000");
    window->SyncWidgets();
  }

  QPushButton* Button() const { return window->Widget<QPushButton>("cmdCandidates"); }

  // Clicks "All candidates..." and runs `inside` on the dialog while it is open.
  void OpenDialog(const std::function<void(frmCandidates&)>& inside) {
    bool opened = false;
    WhenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<frmCandidates*>(modal);
      ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
      opened = true;
      inside(*dialog);
      if (dialog->isVisible()) {
        dialog->cmdClose()->click();
      }
    });
    QTest::mouseClick(Button(), Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }

  static QString Cell(const QTableWidget& grid, int row, int column) {
    const QTableWidgetItem* item = grid.item(row, column);
    return item == nullptr ? QString("<none>") : item->text();
  }
};

TEST_F(CandidatesDialogTest, ButtonStandsBesideSearchInTheTabChain) {
  QPushButton* button = Button();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "All candidates...");
  EXPECT_TRUE(button->isVisible());
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->parentWidget(), window->WidgetFor("frSearch"));
  EXPECT_GE(button->width(), button->sizeHint().width());

  // The Tab key goes from "SEARCH" to it, on to "Program...", "PWM..." and to the period box.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  auto* search = window->Widget<QPushButton>("cmdSearch");
  search->setFocus(Qt::TabFocusReason);
  QTest::keyClick(search, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), button);
  QTest::keyClick(button, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window->WidgetFor("cmdProgram"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window->WidgetFor("cmdPwm"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window->WidgetFor("txtSearchInt"));

  // Space presses it from the keyboard.
  bool opened = false;
  WhenModal([&](QWidget* modal) {
    opened = qobject_cast<frmCandidates*>(modal) != nullptr;
    modal->close();
  });
  button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_TRUE(opened);
}

TEST_F(CandidatesDialogTest, ListsTheRowsWithSearchsPickInBold) {
  WantOneMsOnTimer2();
  OpenDialog([&](frmCandidates& dialog) {
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.lblHeading()->text(), "Candidates for 1000000 ns");
    EXPECT_FALSE(dialog.lblSearch()->isVisible());
    QTableWidget* grid = dialog.grdCandidates();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 48);
    QStringList headings;
    for (int c = 0; c < grid->columnCount(); ++c) {
      headings << grid->horizontalHeaderItem(c)->text();
    }
    EXPECT_EQ(headings, (QStringList{"Prescaler", "Postscaler", "Register value", "Hex",
                                     "Period (ns)", "Frequency (Hz)", "Error %", "ppm",
                                     "Chip period (ns)", "Chip error %", "Note"}));
    const QStringList best = {"1:4", "1:5", "250",       "FA",      "1,000,000", "1,000.00",
                              "0",   "0",   "1,004,000", "+0.4000", "SEARCH"};
    for (int c = 0; c < grid->columnCount(); ++c) {
      EXPECT_EQ(Cell(*grid, 0, c), best[c]) << c;
      EXPECT_TRUE(grid->item(0, c)->font().bold()) << c;
      EXPECT_FALSE(grid->item(1, c)->font().bold()) << c;
    }
    EXPECT_EQ(Cell(*grid, 2, 6), "+0.0800");
    // SEARCH's pick is the current row, so Enter or "Apply" takes it.
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_TRUE(dialog.cmdApply()->isDefault());
    // Every column is readable without scrolling sideways.
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
  });
  // "Close" changes nothing.
  EXPECT_EQ(form.cbPre.Text(), "1:1");
  EXPECT_EQ(form.sl1.Value(), 0);
}

TEST_F(CandidatesDialogTest, RankByTheChipChoosesTheChipsValueAndApplySetsIt) {
  WantOneMsOnTimer2();
  OpenDialog([&](frmCandidates& dialog) {
    QCheckBox* rank = dialog.chkRankByChip();
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->text(), "Rank by the chip");
    EXPECT_FALSE(rank->isChecked());
    QTableWidget* grid = dialog.grdCandidates();
    EXPECT_EQ(Cell(*grid, 0, 2), "250");
    QTest::mouseClick(rank, Qt::LeftButton);
    EXPECT_TRUE(form.chkRankByChip.Checked());
    // Timer2 counts PR2 + 1 on the chip: 249 makes 1 ms there.
    EXPECT_EQ(Cell(*grid, 0, 0), "1:4");
    EXPECT_EQ(Cell(*grid, 0, 1), "1:5");
    EXPECT_EQ(Cell(*grid, 0, 2), "249");
    EXPECT_EQ(Cell(*grid, 0, 8), "1,000,000");
    EXPECT_EQ(Cell(*grid, 0, 9), "0");
    EXPECT_EQ(Cell(*grid, 0, 10), "SEARCH sets 250");
    EXPECT_EQ(grid->rowCount(), 48);
    EXPECT_EQ(grid->currentRow(), 0);
    QTest::mouseClick(dialog.cmdApply(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
  });
  window->SyncWidgets();
  EXPECT_EQ(form.sl1.Value(), 249);
  EXPECT_EQ(window->Widget<QLabel>("lblChipPeriod")->text(), "1,000,000");
  // The window keeps the choice for the next showing.
  OpenDialog([&](frmCandidates& dialog) { EXPECT_TRUE(dialog.chkRankByChip()->isChecked()); });
}

TEST_F(CandidatesDialogTest, DoubleClickAppliesTheRowAndCloses) {
  WantOneMsOnTimer2();
  OpenDialog([&](frmCandidates& dialog) {
    QTableWidget* grid = dialog.grdCandidates();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(Cell(*grid, 1, 1), "1:10");
    const QPoint at = grid->visualItemRect(grid->item(1, 0)).center();
    // As the mouse does it: the first click of the two, then the double-click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(dialog.isVisible());
  });
  window->SyncWidgets();
  EXPECT_EQ(window->Widget<QComboBox>("cbPre")->currentText(), "1:4");
  EXPECT_EQ(window->Widget<QComboBox>("cbPost")->currentText(), "1:10");
  EXPECT_EQ(form.sl1.Value(), 125);
  EXPECT_EQ(window->Widget<QLabel>("lblInterrupt")->text(), "1,000,000");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CandidatesDialogTest, EnterAppliesTheRowChosenWithTheKeyboard) {
  WantOneMsOnTimer2();
  OpenDialog([&](frmCandidates& dialog) {
    QTableWidget* grid = dialog.grdCandidates();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_EQ(form.cbPost.Text(), "1:10");
  EXPECT_EQ(form.sl1.Value(), 125);
}

TEST_F(CandidatesDialogTest, ApplyButtonSetsWhatSearchSets) {
  WantOneMsOnTimer2();
  OpenDialog([&](frmCandidates& dialog) { dialog.cmdApply()->click(); });
  window->SyncWidgets();
  EXPECT_EQ(window->Widget<QComboBox>("cbPre")->currentText(), "1:4");
  EXPECT_EQ(window->Widget<QComboBox>("cbPost")->currentText(), "1:5");
  EXPECT_EQ(form.sl1.Value(), 250);
  EXPECT_EQ(window->Widget<QLabel>("lblHz")->text(), "1,000.00");
}

TEST_F(CandidatesDialogTest, WithBothBoxesAtZeroItSaysWhatToType) {
  OpenDialog([&](frmCandidates& dialog) {
    EXPECT_EQ(dialog.lblHeading()->text(),
              "Type a wanted period or frequency in the search boxes first.");
    EXPECT_EQ(dialog.grdCandidates(), nullptr);
    EXPECT_EQ(dialog.findChild<QTableWidget*>(), nullptr);
    EXPECT_EQ(dialog.cmdApply(), nullptr);
    EXPECT_TRUE(dialog.cmdClose()->isDefault());
  });
}

TEST_F(CandidatesDialogTest, NamesSearchsRefusalAboveTheTable) {
  form.chkFosc.UserClick();
  form.txtSearchInt.UserEdit("100000000");  // Timer0 at 4 MHz counts at most 65.536 ms
  OpenDialog([&](frmCandidates& dialog) {
    EXPECT_TRUE(dialog.lblSearch()->isVisible());
    EXPECT_EQ(dialog.lblSearch()->text(),
              "SEARCH would refuse this value: Number input is higher than max. interrupt. Use "
              "16-Bit or counter in loop!");
    QTableWidget* grid = dialog.grdCandidates();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 9);
    EXPECT_EQ(grid->columnCount(), 10);  // no postscaler
    EXPECT_EQ(Cell(*grid, 0, 9), "at limit");
    EXPECT_FALSE(grid->item(0, 0)->toolTip().isEmpty());
  });
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(form.txtSearchInt.Text(), "100000000");
}

}  // namespace
}  // namespace tw::ui
