// "PWM...": the dialog beside "Program..." on the real widgets, computing from the window's
// oscillator and device as the driver's --pwm-frequency does.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

#include "tests/ui/qt/DialogHostFixture.h"
#include "tests/ui/qt/QStringPrinter.h"
#include "ui/qt/frmPwm.h"

namespace tw::ui {
namespace {

class PwmDialogTest : public testing::DialogHostTest {
 protected:
  void ChooseDevice(const char* name) {
    form.cbDevice.UserSelect(form.cbDevice.Find(name));
    window->SyncWidgets();
  }

  // Clicks "PWM..." and runs `inside` on the dialog while it is open.
  void OpenPwm(const std::function<void(frmPwm&)>& inside) { OpenDialog<frmPwm>("cmdPwm", inside); }

  static void Type(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
  }
};

TEST_F(PwmDialogTest, TwentyKilohertzAtTwentyMegahertzOnThePic16F877A) {
  Click("opFreq(10)");  // 20 MHz
  ChooseDevice("PIC16F877A");
  // Beside "Program...", inside the window.
  QWidget* button = Get("cmdPwm");
  const QRect shown(button->mapTo(window.get(), QPoint()), button->size());
  EXPECT_TRUE(window->rect().contains(shown));
  EXPECT_EQ(button->mapTo(window.get(), QPoint()).y(),
            Get("cmdProgram")->mapTo(window.get(), QPoint()).y());

  OpenPwm([&](frmPwm& dialog) {
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.lblMessages()->text(), "Type the PWM frequency.");
    EXPECT_EQ(dialog.cbModule()->count(), 2);
    EXPECT_EQ(dialog.cbModule()->currentText(), "CCP1 (RC2)");
    Type(dialog.txtFrequency(), "20");
    Type(dialog.txtDuty(), "25");
    EXPECT_EQ(dialog.lblHeading()->text(),
              "PWM on the PIC16F877A, CCP1 on RC2, Timer2, oscillator 20,000,000 Hz");
    EXPECT_TRUE(dialog.lblResult()->text().startsWith(
        "PR2 = 249, prescaler 1:1, duty value 250 (CCPR1L = 62, CCP1X:CCP1Y = 10)\n"))
        << dialog.lblResult()->text().toStdString();
    EXPECT_TRUE(dialog.lblResult()->text().endsWith("resolution 9.97 bits"));
    EXPECT_EQ(dialog.lblMessages()->text(), "");
    ASSERT_EQ(dialog.tblCandidates()->rowCount(), 3);
    EXPECT_EQ(dialog.tblCandidates()->item(0, 1)->text(), "PR2 = 249");
    EXPECT_TRUE(dialog.tblCandidates()->item(0, 0)->font().bold());
    EXPECT_FALSE(dialog.tblCandidates()->item(1, 0)->font().bold());
    // The listing in the window's language, then the programs; Copy takes what is shown.
    EXPECT_TRUE(dialog.txtOutput()->toPlainText().contains("CCPR1L = 62 "));
    dialog.cbOutput()->setCurrentIndex(1);
    EXPECT_TRUE(dialog.txtOutput()->toPlainText().contains("movwf   CCPR1L"));
    QTest::mouseClick(dialog.cmdCopy(), Qt::LeftButton);
    EXPECT_EQ(QString::fromStdString(clipboard.text), dialog.txtOutput()->toPlainText());
    // Every module here has only Timer2: no choice is shown.
    EXPECT_TRUE(dialog.cbTimer()->isHidden());
    // The second module and a duty value.
    dialog.cbModule()->setCurrentIndex(1);
    dialog.cbDutyKind()->setCurrentIndex(1);
    Type(dialog.txtDuty(), "999");
    EXPECT_TRUE(
        dialog.lblResult()->text().startsWith("PR2 = 249, prescaler 1:1, duty value 999 "
                                              "(CCPR2L = 249, CCP2X:CCP2Y = 11)"))
        << dialog.lblResult()->text().toStdString();
  });
}

// Where CCPTMRS chooses the time base, "Timer:" offers Timer2, Timer4 and Timer6; the choice
// moves PR2 to PR4 or PR6 in the figures, the table and the set-up, and stays across modules.
TEST_F(PwmDialogTest, Pic18F26K22ModulesChooseTimer4OrTimer6) {
  Click("opFreq(10)");  // 20 MHz
  ChooseDevice("PIC18F26K22");
  OpenPwm([&](frmPwm& dialog) {
    EXPECT_FALSE(dialog.cbTimer()->isHidden());
    ASSERT_EQ(dialog.cbTimer()->count(), 3);
    EXPECT_EQ(dialog.cbTimer()->currentText(), "Timer2");
    EXPECT_EQ(dialog.cbTimer()->itemText(2), "Timer6");
    Type(dialog.txtFrequency(), "40");
    Type(dialog.txtDuty(), "70");
    EXPECT_FALSE(dialog.txtOutput()->toPlainText().contains("CCPTMRS"));
    dialog.cbTimer()->setCurrentIndex(2);
    EXPECT_EQ(dialog.lblHeading()->text(),
              "PWM on the PIC18F26K22, CCP1 on RC2, Timer6, oscillator 20,000,000 Hz");
    EXPECT_TRUE(dialog.lblResult()->text().startsWith("PR6 = 124, prescaler 1:1, duty value 350"))
        << dialog.lblResult()->text().toStdString();
    EXPECT_EQ(dialog.tblCandidates()->horizontalHeaderItem(1)->text(), "PR6");
    EXPECT_EQ(dialog.tblCandidates()->item(0, 1)->text(), "PR6 = 124");
    const QString listing = dialog.txtOutput()->toPlainText();
    EXPECT_TRUE(listing.contains("CCPTMRS0.C1TSEL1 = 1")) << listing.toStdString();
    EXPECT_TRUE(listing.contains("T6CON = "));
    dialog.cbModule()->setCurrentIndex(4);  // CCP5: CCPTMRS1
    EXPECT_EQ(dialog.cbTimer()->currentText(), "Timer6");
    EXPECT_TRUE(dialog.txtOutput()->toPlainText().contains("CCPTMRS1.C5TSEL1 = 1"));
  });
}

TEST_F(PwmDialogTest, SaysWhatItCannotDo) {
  OpenPwm([&](frmPwm& dialog) {
    // Any PIC16 at the 4 MHz default: the PIC16F877A's figures.
    EXPECT_TRUE(dialog.lblHeading()->text().startsWith("PWM on the PIC16F877A"));
    Type(dialog.txtFrequency(), "5000");  // 5 MHz, above Fosc/4
    EXPECT_TRUE(dialog.lblMessages()->text().contains("cannot be reached"))
        << dialog.lblMessages()->text().toStdString();
    Type(dialog.txtDuty(), "150");
    EXPECT_EQ(dialog.lblMessages()->text(), "The duty is a percentage from 0 to 100.");
    EXPECT_EQ(dialog.tblCandidates()->rowCount(), 0);
    EXPECT_FALSE(dialog.cmdCopy()->isEnabled());
    Type(dialog.txtFrequency(), "x");
    Type(dialog.txtDuty(), "50");
    EXPECT_EQ(dialog.lblMessages()->text(), "Type the PWM frequency.");
  });
  ChooseDevice("PIC16F84");
  OpenPwm([&](frmPwm& dialog) {
    EXPECT_EQ(dialog.lblMessages()->text(), "The PIC16F84 has no CCP module for PWM.");
    EXPECT_EQ(dialog.cbModule()->count(), 0);
  });
}

}  // namespace
}  // namespace tw::ui
