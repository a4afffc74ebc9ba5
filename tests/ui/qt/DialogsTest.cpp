#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include "output/ExampleTexts.h"
#include "tests/ui/RecordingShell.h"
#include "tests/ui/qt/ModalDriver.h"
#include "tests/ui/qt/QStringPrinter.h"
#include "tickwright/BuildSettings.h"
#include "ui/qt/LinkBox.h"
#include "ui/qt/QtDialogHost.h"
#include "ui/qt/frmAbout.h"
#include "ui/qt/frmOscMode.h"
#include "ui/qt/frmSourceCode.h"

namespace tw::ui {
namespace {

using testing::WhenModal;

void ClickTab(QTabBar* tabs, int index) {
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

QString ExampleQText(tw::output::ExampleSeries series) {
  return QString::fromStdString(tw::output::ExampleText(series));
}

// --- About ---------------------------------------------------------------------------------

TEST(AboutTest, ShowsTheProgramsDetails) {
  testing::RecordingShell shell;
  frmAbout about(shell);
  EXPECT_EQ(about.windowTitle(), "About Tickwright");
  EXPECT_EQ(about.lblTitle()->text(), "Tickwright");
  EXPECT_EQ(about.lblVersion()->text(), "Version 0.9.7");
  EXPECT_EQ(about.Label1()->text(), QString::fromUtf8(tw::build::kCopyright));
  EXPECT_EQ(about.Label2()->text(),
            "I decline all responsibility for any direct or indirect damage possibly arising "
            "from the use of  this program.");
  const QStringList description = about.lblDescription()->text().split(QLatin1Char('\n'));
  ASSERT_EQ(description.size(), 4);
  EXPECT_TRUE(description[0].startsWith("This is a little application for calculate"));
  EXPECT_TRUE(description[0].contains(QStringLiteral("Microchip\u2122 PIC")));
  EXPECT_TRUE(
      description[1].endsWith("but should work with other microcontrollers with similar "
                              "register."));
  EXPECT_TRUE(description[2].isEmpty());
  EXPECT_EQ(description[3], "For any error, bug, hint or suggestion please email me.");
  EXPECT_FALSE(about.Image1()->pixmap().isNull());
  EXPECT_TRUE(about.cmdOK()->isDefault());
  EXPECT_EQ(about.cmdOK()->text(), "OK");
}

TEST(AboutTest, IsPlacedALittleAboveTheMiddleOfTheScreen) {
  testing::RecordingShell shell;
  frmAbout about(shell);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(about.x(), area.x() + area.width() / 2 - about.width() / 2);
  EXPECT_EQ(about.y(),
            area.y() + static_cast<int>(0.85 * (area.height() / 2.0)) - about.height() / 2);
}

TEST(AboutTest, MailLinkOpensTheMakersAddressUnchanged) {
  testing::RecordingShell shell;
  frmAbout about(shell);
  about.show();
  LinkBox* mail = about.txtMail();
  EXPECT_EQ(mail->text(), "Click here for send email");
  EXPECT_TRUE(mail->font().bold());
  QTest::mouseClick(mail, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(shell.calls, std::vector<std::string>{std::string("mail:mailto:") + tw::build::kMail});
}

TEST(AboutTest, EveryInfoOpensAFreshDialogAndEnterOrEscapeClosesIt) {
  testing::RecordingShell shell;
  QtDialogHost host(shell, {});
  QPointer<frmAbout> first;
  WhenModal([&](QWidget* modal) {
    first = qobject_cast<frmAbout*>(modal);
    ASSERT_NE(first, nullptr);
    // Leave the mail link in its hover look; a fresh dialog must not show it.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(first->txtMail(), &enter);
    ASSERT_TRUE(first->txtMail()->font().underline());
    QTest::keyClick(modal, Qt::Key_Return);
  });
  host.ShowAbout();
  EXPECT_TRUE(first.isNull()) << "the dialog outlived its showing";

  bool fresh = false;
  WhenModal([&](QWidget* modal) {
    auto* second = qobject_cast<frmAbout*>(modal);
    ASSERT_NE(second, nullptr);
    fresh = !second->txtMail()->font().underline() &&
            second->txtMail()->palette().color(QPalette::Text) == QColor(57, 107, 165);
    QTest::keyClick(modal, Qt::Key_Escape);
  });
  host.ShowAbout();
  EXPECT_TRUE(fresh);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// --- Oscillator modes ------------------------------------------------------------------------

TEST(OscModeTest, FirstOpeningShowsThePic16FrameAndLp) {
  frmOscMode dialog;
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "OSCILLATOR CONFIGURATION");
  EXPECT_EQ(dialog.Ts1()->count(), 2);
  EXPECT_EQ(dialog.Ts1()->tabText(0), "PIC16 Series");
  EXPECT_EQ(dialog.Ts1()->tabText(1), "PIC18 Series");
  EXPECT_EQ(dialog.Ts1()->currentIndex(), 0);
  EXPECT_TRUE(dialog.frMode(0)->isVisible());
  EXPECT_FALSE(dialog.frMode(1)->isVisible());
  EXPECT_EQ(dialog.frMode(0)->title(), "Oscillator modes");
  EXPECT_EQ(dialog.frMode(1)->title(), "Oscillator modes");
  EXPECT_TRUE(dialog.optOSCType(0)->isChecked());
  EXPECT_EQ(dialog.lblType()->text(), "Low-Power Crystal for 32kHz");
  EXPECT_EQ(dialog.cmdClose()->text(), "&Close");
}

TEST(OscModeTest, ModesLieInTheirFramesInColumnsOfFour) {
  frmOscMode dialog;
  for (int entry = 0; entry < kOscillatorModeCount; ++entry) {
    const int frame = entry < 8 ? 0 : 1;
    EXPECT_EQ(dialog.optOSCType(entry)->parentWidget(), dialog.frMode(frame)) << entry;
  }
  // "LP" heads the first column; "RCIO" heads the second, level with it.
  EXPECT_EQ(dialog.optOSCType(4)->text(), "RCIO");
  EXPECT_EQ(dialog.optOSCType(0)->y(), dialog.optOSCType(4)->y());
  EXPECT_LT(dialog.optOSCType(0)->x(), dialog.optOSCType(4)->x());
  EXPECT_LT(dialog.optOSCType(0)->y(), dialog.optOSCType(3)->y());
  EXPECT_EQ(dialog.optOSCType(8)->y(), dialog.optOSCType(16)->y());
}

TEST(OscModeTest, ChoosingATabSelectsTheFirstModeOfItsFrame) {
  frmOscMode dialog;
  dialog.show();
  ClickTab(dialog.Ts1(), 1);
  EXPECT_EQ(dialog.TabNumber(), 2);
  EXPECT_FALSE(dialog.frMode(0)->isVisible());
  EXPECT_TRUE(dialog.frMode(1)->isVisible());
  EXPECT_EQ(dialog.optOSCType(8)->text(), "XT");
  EXPECT_TRUE(dialog.optOSCType(8)->isChecked());
  EXPECT_EQ(dialog.lblType()->text(), "Crystal/Resonator");

  QTest::mouseClick(dialog.optOSCType(11), Qt::LeftButton);
  ClickTab(dialog.Ts1(), 0);
  EXPECT_TRUE(dialog.frMode(0)->isVisible());
  EXPECT_FALSE(dialog.frMode(1)->isVisible());
  EXPECT_TRUE(dialog.optOSCType(0)->isChecked());
  EXPECT_EQ(dialog.lblType()->text(), "Low-Power Crystal for 32kHz");
}

TEST(OscModeTest, EcioReadsTheSameInBothFrames) {
  frmOscMode dialog;
  dialog.show();
  QTest::mouseClick(dialog.optOSCType(7), Qt::LeftButton);
  EXPECT_EQ(dialog.optOSCType(7)->text(), "ECIO");
  EXPECT_EQ(dialog.lblType()->text(), "External Clock with I/O on RA6");
  ClickTab(dialog.Ts1(), 1);
  QTest::mouseClick(dialog.optOSCType(13), Qt::LeftButton);
  EXPECT_EQ(dialog.optOSCType(13)->text(), "ECIO");
  EXPECT_EQ(dialog.lblType()->text(), "External Clock with I/O on RA6");
}

TEST(OscModeTest, EntryOutsideTheTableLeavesTheDescription) {
  frmOscMode dialog;
  dialog.optOSCType_Click(16);
  const QString shown = dialog.lblType()->text();
  EXPECT_TRUE(shown.startsWith("Internal Oscillator used as microcontroller clock source, HS"));
  dialog.optOSCType_Click(20);
  dialog.optOSCType_Click(-1);
  EXPECT_EQ(dialog.lblType()->text(), shown);
}

TEST(OscModeTest, EscapeNeitherHidesNorDiscards) {
  frmOscMode dialog;
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.IsDiscarded());
}

TEST(OscModeTest, CloseKeepsTheLastChoiceAndTheTitleBarDiscards) {
  testing::RecordingShell shell;
  QtDialogHost host(shell, {});

  WhenModal([](QWidget* modal) {
    auto* dialog = qobject_cast<frmOscMode*>(modal);
    ASSERT_NE(dialog, nullptr);
    ClickTab(dialog->Ts1(), 1);
    QTest::mouseClick(dialog->optOSCType(11), Qt::LeftButton);
    QTest::mouseClick(dialog->cmdClose(), Qt::LeftButton);
  });
  host.ShowOscModes();

  WhenModal([](QWidget* modal) {
    auto* dialog = qobject_cast<frmOscMode*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Ts1()->currentIndex(), 1);
    EXPECT_TRUE(dialog->frMode(1)->isVisible());
    EXPECT_TRUE(dialog->optOSCType(11)->isChecked());
    EXPECT_EQ(dialog->lblType()->text(), "High-Speed Crystal/Resonator with PLL enabled");
    dialog->close();  // as the title bar does
  });
  host.ShowOscModes();

  WhenModal([](QWidget* modal) {
    auto* dialog = qobject_cast<frmOscMode*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsDiscarded());
    EXPECT_EQ(dialog->Ts1()->currentIndex(), 0);
    EXPECT_EQ(dialog->lblType()->text(), "Low-Power Crystal for 32kHz");
    QTest::mouseClick(dialog->cmdClose(), Qt::LeftButton);
  });
  host.ShowOscModes();
}

// --- Source code example ---------------------------------------------------------------------

class SourceCodeTest : public ::testing::Test {
 protected:
  frmSourceCode::CoverFn Cover() {
    return [this](bool shown) {
      covered_ = shown;
      ++coverCalls_;
    };
  }

  bool covered_ = false;
  int coverCalls_ = 0;
};

TEST_F(SourceCodeTest, LoadingCoversTheMainWindowAndShowsThePic16Box) {
  frmSourceCode window(Cover());
  window.show();
  EXPECT_EQ(window.windowTitle(), "Tickwright: Source Code Example");
  EXPECT_TRUE(covered_);
  EXPECT_EQ(window.lbllang()->text(), "Label1");
  EXPECT_EQ(window.TabStrip1()->tabText(0), "PIC16");
  EXPECT_EQ(window.TabStrip1()->tabText(1), "PIC18");
  EXPECT_EQ(window.SelectedExampleTab(), 1);
  EXPECT_TRUE(window.txt(0)->isVisible());
  EXPECT_FALSE(window.txt(1)->isVisible());
  EXPECT_EQ(window.cmdCopy()->text(), "Copy all to clipboard");
  EXPECT_EQ(window.OKButton()->text(), "Close");
}

TEST_F(SourceCodeTest, BasicFillsBothExamplesAndTheTabsSwapThem) {
  frmSourceCode window(Cover());
  window.show();
  window.basic();
  EXPECT_EQ(window.lbllang()->text(), "mikroBasic source code example");
  EXPECT_EQ(window.txt(0)->document()->blockCount(), 47 + 1);  // the last line break opens one
  EXPECT_EQ(window.txt(1)->document()->blockCount(), 48 + 1);
  ClickTab(window.TabStrip1(), 1);
  EXPECT_EQ(window.SelectedExampleTab(), 2);
  EXPECT_FALSE(window.txt(0)->isVisible());
  EXPECT_TRUE(window.txt(1)->isVisible());
  ClickTab(window.TabStrip1(), 0);
  EXPECT_TRUE(window.txt(0)->isVisible());
  EXPECT_FALSE(window.txt(1)->isVisible());
}

TEST_F(SourceCodeTest, CopyPutsExactlyTheVisibleExampleOnTheClipboardAndSelectsIt) {
  using tw::output::ExampleSeries;
  frmSourceCode window(Cover());
  window.show();
  window.basic();
  struct Case {
    int tab;
    ExampleSeries series;
    qsizetype lines;
  };
  for (const Case& c : {Case{1, ExampleSeries::Pic18, 48}, Case{0, ExampleSeries::Pic16, 47}}) {
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    ClickTab(window.TabStrip1(), c.tab);
    QTest::mouseClick(window.cmdCopy(), Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied, ExampleQText(c.series)) << "tab " << c.tab;
    EXPECT_EQ(copied.count(QStringLiteral("\r\n")), c.lines);
    EXPECT_TRUE(copied.endsWith(QStringLiteral("end.\r\n")));
    const QTextCursor selection = window.txt(c.tab)->textCursor();
    EXPECT_EQ(selection.selectionStart(), 0);
    EXPECT_EQ(selection.selectionEnd(), window.txt(c.tab)->document()->characterCount() - 1);
  }
}

TEST_F(SourceCodeTest, PascalSetsOnlyTheHeading) {
  frmSourceCode window(Cover());
  window.show();
  window.pascal();
  EXPECT_EQ(window.lbllang()->text(), "mikroPascal source code example");
  EXPECT_EQ(window.txt(0)->toPlainText(), "Text1");
  EXPECT_EQ(window.txt(1)->toPlainText(), "Text1");
  QTest::mouseClick(window.cmdCopy(), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Text1");
}

TEST_F(SourceCodeTest, CloseUncoversTheMainWindow) {
  frmSourceCode window(Cover());
  window.show();
  ASSERT_TRUE(covered_);
  QTest::mouseClick(window.OKButton(), Qt::LeftButton);
  EXPECT_FALSE(covered_);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(SourceCodeTest, TitleBarCloseAlsoUncovers) {
  frmSourceCode window(Cover());
  window.show();
  window.close();
  EXPECT_FALSE(covered_);
}

struct LanguageCase {
  const char* name;
  DialogHost::SourceLanguage language;
  const char* heading;
  bool hasExamples;
};

class SourceCodeHostTest : public SourceCodeTest,
                           public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(SourceCodeHostTest, EachButtonShowsItsLanguageWhileTheMainWindowIsCovered) {
  testing::RecordingShell shell;
  QtDialogHost host(shell, Cover());
  bool coveredWhileOpen = false;
  QString heading;
  QString pic16;
  WhenModal([&](QWidget* modal) {
    auto* window = qobject_cast<frmSourceCode*>(modal);
    ASSERT_NE(window, nullptr);
    coveredWhileOpen = covered_;
    heading = window->lbllang()->text();
    pic16 = window->txt(0)->toPlainText();
    QTest::mouseClick(window->OKButton(), Qt::LeftButton);
  });
  host.ShowSourceCode(GetParam().language);
  EXPECT_TRUE(coveredWhileOpen);
  EXPECT_FALSE(covered_);
  EXPECT_EQ(heading, GetParam().heading);
  EXPECT_EQ(pic16.startsWith(QStringLiteral("' *\n")), GetParam().hasExamples)
      << pic16.left(20).toStdString();
}

using Language = DialogHost::SourceLanguage;

INSTANTIATE_TEST_SUITE_P(
    Languages, SourceCodeHostTest,
    ::testing::Values(
        LanguageCase{"Basic", Language::Basic, "mikroBasic source code example", true},
        LanguageCase{"Pascal", Language::Pascal, "mikroPascal source code example", false},
        LanguageCase{"C", Language::C, "mikroC source code example", false},
        LanguageCase{"PicBasic", Language::PicBasic, "PicBasic source code example", false},
        LanguageCase{"Assembler", Language::Assembler, "Assembler source code example", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::ui
