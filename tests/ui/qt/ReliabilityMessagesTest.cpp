// Every message of the program through the real message box of the window program: shown
// modally with its icon, buttons and title, and nothing behind it reacts while it is open.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "app/modMain.h"
#include "tests/ui/qt/ModalDriver.h"
#include "tests/ui/qt/QStringPrinter.h"
#include "tests/ui/qt/WindowFixture.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtServices.h"

namespace tw::ui {
namespace {

using testing::WhenModal;

// What the open message box showed.
struct SeenBox {
  bool seen = false;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QString title;
  QString text;
  bool applicationModal = false;
  bool plainText = false;
};

SeenBox Inspect(QWidget* modal) {
  SeenBox seen;
  auto* box = qobject_cast<QMessageBox*>(modal);
  if (box == nullptr) {
    return seen;
  }
  seen.seen = true;
  seen.icon = box->icon();
  seen.buttons = box->standardButtons();
  seen.title = box->windowTitle();
  seen.text = box->text();
  seen.applicationModal = box->isModal() && box->windowModality() == Qt::ApplicationModal;
  seen.plainText = box->textFormat() == Qt::PlainText;
  return seen;
}

void Answer(QWidget* modal, QMessageBox::StandardButton answer) {
  auto* box = qobject_cast<QMessageBox*>(modal);
  if (box != nullptr && box->button(answer) != nullptr) {
    QTest::mouseClick(box->button(answer), Qt::LeftButton);
  } else {
    modal->close();
  }
}

// The real message box, so that what it shows and what it blocks can be seen.
class ReliabilityMessagesTest : public testing::WindowTest<QtMessageBox> {
 protected:
  void SetUp() override { Open(true); }

  // A click as the window system delivers it, so that modality applies: at the middle of the
  // widget (radio buttons on their indicator).
  void SystemClick(QWidget* widget) {
    const bool indicator = qobject_cast<QRadioButton*>(widget) != nullptr;
    const QPoint inside = indicator ? QPoint(6, widget->height() / 2) : widget->rect().center();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(window.get(), inside));
  }

  // Everything a user might try on the main window while a message is open: a preset, the
  // search button, typing. Afterwards none of it may have happened.
  void TryTheWindowBehind() {
    SystemClick(Get<QRadioButton>("opFreq(10)"));
    SystemClick(Get<QPushButton>("cmdSearch"));
    SystemClick(Get<QPushButton>("btnInterrupt"));
    QTest::keyClick(window->windowHandle(), Qt::Key_7);
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
  }

  // Runs trigger, inspects the message it opens, tries the window behind it, then answers.
  SeenBox OpenMessage(const std::function<void()>& trigger, QMessageBox::StandardButton answer) {
    SeenBox seen;
    WhenModal([&](QWidget* modal) {
      seen = Inspect(modal);
      TryTheWindowBehind();
      Answer(modal, answer);
    });
    trigger();
    return seen;
  }

  void ExpectNothingBehindReacted() {
    EXPECT_FALSE(form.opFreq[10].Value());
    EXPECT_EQ(form.txtFreq.Text(), frequencyBefore);
    EXPECT_EQ(form.btnInterrupt.Caption(), "ns");
    EXPECT_EQ(searches, searchesBefore);
  }

  void CountSearches() {
    form.cmdSearch.OnClick = [inner = form.cmdSearch.OnClick, this] {
      ++searches;
      inner();
    };
  }

  int searches = 0;
  int searchesBefore = 0;
  std::string frequencyBefore;
};

TEST_F(ReliabilityMessagesTest, TheWindowTakesTheseClicksWhenNoMessageIsOpen) {
  // Without this the other tests could pass on a platform that drops every such click.
  SystemClick(Get<QRadioButton>("opFreq(10)"));
  EXPECT_TRUE(form.opFreq[10].Value());
  EXPECT_EQ(form.txtFreq.Text(), "20");
  SystemClick(Get<QPushButton>("btnInterrupt"));
  EXPECT_EQ(form.btnInterrupt.Caption(), "\xC2\xB5s");
}

struct SearchMessage {
  const char* name;
  const char* box;  // "txtSearchInt" or "txtSearchFreq"
  const char* wanted;
  QMessageBox::Icon icon;
  const char* text;
};

class ReliabilitySearchMessagesTest : public ReliabilityMessagesTest,
                                      public ::testing::WithParamInterface<SearchMessage> {};

// At 4 MHz without Fosc/4, Timer0 in 8 bits: periods from 250 ns to 16,384,000 ns, frequencies
// from 61.03515625 Hz to 4 MHz.
TEST_P(ReliabilitySearchMessagesTest, ShowsModallyWithItsIconButtonAndTitle) {
  const SearchMessage& c = GetParam();
  TextBox& box = std::string_view(c.box) == "txtSearchInt" ? form.txtSearchInt : form.txtSearchFreq;
  box.UserEdit(c.wanted);
  CountSearches();
  frequencyBefore = form.txtFreq.Text();
  const SeenBox seen = OpenMessage(
      [&] { QTest::mouseClick(Get<QPushButton>("cmdSearch"), Qt::LeftButton); }, QMessageBox::Ok);
  searchesBefore = 1;  // the click that opened the message
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.icon, c.icon);
  EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(seen.title, "Tickwright");
  EXPECT_EQ(seen.text, QString::fromUtf8(c.text));
  EXPECT_TRUE(seen.applicationModal);
  EXPECT_TRUE(seen.plainText);
  ExpectNothingBehindReacted();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ReliabilitySearchMessagesTest,
    ::testing::Values(
        SearchMessage{
            "PeriodAboveTheMaximum", "txtSearchInt", "20000000", QMessageBox::Critical,
            "Number input is higher than max. interrupt.\nUse 16-Bit or counter in loop!"},
        SearchMessage{"PeriodBelowTheMinimum", "txtSearchInt", "100", QMessageBox::Critical,
                      "Number input is lower than min. interrupt.\nUse min. 250 ns or higher"},
        SearchMessage{"PeriodRunsPastTheLastPrescaler", "txtSearchInt", "16384000",
                      QMessageBox::Critical, "Wrong input data !"},
        SearchMessage{"FrequencyAboveTheMaximum", "txtSearchFreq", "5000000", QMessageBox::Critical,
                      "Number input is higher than max. frequency.\nUse 16-Bit, counter in loop "
                      "or change scaler!"},
        SearchMessage{"FrequencyBelowTheMinimum", "txtSearchFreq", "10", QMessageBox::Critical,
                      "Number input is lower than min. frequency.\nUse min. 61.03515625 Hz or "
                      "higher"},
        SearchMessage{"NoExactMatch", "txtSearchInt", "1001", QMessageBox::Information,
                      "No exact match found! Setting nearest value.   "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReliabilityMessagesTest, ResetAsksWithOkAndCancelAndCancelChangesNothing) {
  form.opFreq[8].UserClick();
  frequencyBefore = form.txtFreq.Text();
  const SeenBox seen =
      OpenMessage([&] { QTest::mouseClick(Get<QPushButton>("cmdResetData"), Qt::LeftButton); },
                  QMessageBox::Cancel);
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.icon, QMessageBox::Question);
  EXPECT_EQ(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(seen.title, "Tickwright");
  EXPECT_EQ(seen.text, "Please confirm to reset all values.   ");
  EXPECT_TRUE(seen.applicationModal);
  ExpectNothingBehindReacted();
  EXPECT_EQ(form.txtFreq.Text(), "12");

  const SeenBox again =
      OpenMessage([&] { QTest::mouseClick(Get<QPushButton>("cmdResetData"), Qt::LeftButton); },
                  QMessageBox::Ok);
  ASSERT_TRUE(again.seen);
  EXPECT_EQ(form.txtFreq.Text(), "4");
}

TEST_F(ReliabilityMessagesTest, ExitAsksWithOkAndCancelAndCancelKeepsTheWindow) {
  frequencyBefore = form.txtFreq.Text();
  const SeenBox seen = OpenMessage(
      [&] { QTest::mouseClick(Get<QPushButton>("cmdExit"), Qt::LeftButton); }, QMessageBox::Cancel);
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.icon, QMessageBox::Question);
  EXPECT_EQ(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(seen.title, "Tickwright");
  EXPECT_EQ(seen.text, "Please confirm to exit this programm!   ");
  EXPECT_TRUE(seen.applicationModal);
  ExpectNothingBehindReacted();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(form.Closed());
}

TEST_F(ReliabilityMessagesTest, TooSmallAScreenIsCriticalWithOk) {
  frequencyBefore = form.txtFreq.Text();
  bool passed = true;
  const SeenBox seen = OpenMessage(
      [&] {
        passed = app::CheckScreenResolution({1023, 768}, messages, values);
      },
      QMessageBox::Ok);
  EXPECT_FALSE(passed);
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(seen.title, "Tickwright");
  EXPECT_EQ(seen.text, "Sorry, min. resolution for this programm\nis: 1024 x 768");
  EXPECT_TRUE(seen.applicationModal);
  ExpectNothingBehindReacted();
}

}  // namespace
}  // namespace tw::ui
