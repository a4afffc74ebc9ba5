// The chip line of the main window, its mend button and the dialog "Program...", through the
// real widgets.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/ui/qt/DialogHostFixture.h"
#include "tests/ui/qt/QStringPrinter.h"
#include "ui/qt/frmProgram.h"

namespace tw::ui {
namespace {

class ChipLineTest : public testing::DialogHostTest {
 protected:
  QString Text(const char* name) const { return Get<QLabel>(name)->text(); }

  // Clicks "Program..." and runs `inside` on the dialog while it is open.
  void OpenProgram(const std::function<void(frmProgram&)>& inside) {
    OpenDialog<frmProgram>("cmdProgram", inside);
  }
};

TEST_F(ChipLineTest, ShowsTheChipsPeriodBesideTheWindowsAndFollowsEveryChange) {
  EXPECT_EQ(Get<QWidget>("frChip")->property("title").toString(), "On the chip (PIC16F877A)");
  EXPECT_EQ(Text("lblInterrupt"), "64,000");
  EXPECT_EQ(Text("lblChipPeriod"), "256,000");
  EXPECT_EQ(Text("lblChipUnit"), "ns");
  EXPECT_EQ(Text("lblChipError"), "+300.00 %");
  EXPECT_EQ(Text("lblChipCauses"),
            "the listing counts the instruction clock Fosc/4: tick Fosc/4: to compute with it");
  // Visible without opening anything, inside the window, right under the interrupt period.
  for (const char* name : {"lblChipPeriod", "lblChipError", "lblChipCauses", "cmdChipRemedy"}) {
    QWidget* widget = Get(name);
    EXPECT_TRUE(widget->isVisible()) << name;
    const QRect shown(widget->mapTo(window.get(), QPoint()), widget->size());
    EXPECT_TRUE(window->rect().contains(shown)) << name;
    EXPECT_GT(shown.top(), Get("lblInterrupt")->mapTo(window.get(), QPoint()).y()) << name;
    EXPECT_LT(shown.top(), Get("cmdSearch")->mapTo(window.get(), QPoint()).y()) << name;
  }

  Click("opFreq(10)");  // 20 MHz: the window counts at Fosc, the chip at Fosc/4
  EXPECT_EQ(Text("lblInterrupt"), "12,800");
  EXPECT_EQ(Text("lblChipPeriod"), "51,200");
  Click("btnInterrupt");  // the chip's figure follows the unit
  EXPECT_EQ(Text("lblChipPeriod"), "51.20");
  EXPECT_EQ(Text("lblChipUnit"), QString::fromUtf8("\xC2\xB5s"));

  Click("opPIC18");
  EXPECT_EQ(Get<QWidget>("frChip")->property("title").toString(), "On the chip (PIC18F4520)");
}

TEST_F(ChipLineTest, TheMendButtonTicksTheControlThatMendsTheCause) {
  auto* remedy = Get<QPushButton>("cmdChipRemedy");
  EXPECT_EQ(remedy->text(), "Tick Fosc/4");
  Click("cmdChipRemedy");
  EXPECT_TRUE(Get<QCheckBox>("chkFosc")->isChecked());
  EXPECT_EQ(Text("lblInterrupt"), "256,000");
  EXPECT_EQ(Text("lblChipError"), "0 %");
  EXPECT_EQ(Text("lblChipCauses"), "the chip runs as shown");
  EXPECT_FALSE(remedy->isVisible());

  // Timer2 at PR2 = 0 is off; once it runs it counts PR2 + 1; each button mends one.
  Click("opTmr(2)");
  EXPECT_EQ(Text("lblChipPeriod"), "no interrupt");
  EXPECT_FALSE(Get("lblChipUnit")->isVisible());
  EXPECT_EQ(remedy->text(), "Set PR2 to 1");
  Click("cmdChipRemedy");
  EXPECT_EQ(form.sl1.Value(), 1);
  // Two instruction cycles are too short for the interrupt routine.
  EXPECT_EQ(Text("lblChipPeriod"), "interrupts lost");
  EXPECT_TRUE(Text("lblChipCauses").contains("interrupts are lost"));
  auto* preload = Get<QLineEdit>("txtRegVal");
  preload->setFocus();
  preload->selectAll();
  QTest::keyClicks(preload, "100");
  window->SyncWidgets();
  EXPECT_EQ(Text("lblChipCauses"), "Timer2 counts PR2 + 1: tick PR2 Adjust");
  EXPECT_EQ(remedy->text(), "Tick PR2 Adjust");
  Click("cmdChipRemedy");
  EXPECT_TRUE(Get<QCheckBox>("chkPR2")->isChecked());
  EXPECT_EQ(Text("lblChipError"), "0 %");
  EXPECT_FALSE(remedy->isVisible());
}

TEST_F(ChipLineTest, WithAWantedPeriodTheMendBringsTheChipToIt) {
  // 1 ms on Timer2 at 20 MHz: SEARCH sets PR2 = 250, the window's 1 ms; the chip counts 251.
  Click("opFreq(10)");
  Click("opTmr(2)");
  Click("btnSearchInt");
  Click("btnSearchInt");
  auto* wanted = Get<QLineEdit>("txtSearchInt");
  wanted->setFocus();
  wanted->selectAll();
  QTest::keyClicks(wanted, "1");
  Click("cmdSearch");
  EXPECT_EQ(form.sl1.Value(), 250);
  EXPECT_EQ(Text("lblChipPeriod"), "1.004");
  EXPECT_EQ(Text("lblChipCauses"),
            "Timer2 counts PR2 + 1; the chip is +0.40 % off the wanted 1 ms");
  auto* remedy = Get<QPushButton>("cmdChipRemedy");
  EXPECT_EQ(remedy->text(), "Use PR2 = 249: the chip makes 1.00 ms");
  Click("cmdChipRemedy");
  EXPECT_EQ(form.sl1.Value(), 249);
  EXPECT_EQ(Get<QLineEdit>("txtRegVal")->text(), "249");
  EXPECT_EQ(Text("lblChipPeriod"), "1.00");
  EXPECT_EQ(Text("lblChipCauses"), "Timer2 counts PR2 + 1; the chip makes the wanted 1 ms");
  EXPECT_FALSE(remedy->isVisible());
}

TEST_F(ChipLineTest, ProgramShowsEitherLanguageAndCopiesIt) {
  OpenProgram([&](frmProgram& dialog) {
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.lblHeading()->text(), "On the chip (PIC16F877A): 256,000 ns (+300.00 %)");
    EXPECT_TRUE(dialog.optAssembler()->isChecked());
    const QString assembler = dialog.txtProgram()->toPlainText();
    EXPECT_EQ(assembler,
              QString::fromStdString(form.ProgramText(output::ProgramLanguage::Assembler)));
    QTest::mouseClick(dialog.optXc8(), Qt::LeftButton);
    EXPECT_EQ(dialog.txtProgram()->toPlainText(),
              QString::fromStdString(form.ProgramText(output::ProgramLanguage::Xc8)));
    EXPECT_NE(dialog.txtProgram()->toPlainText(), assembler);
    QTest::mouseClick(dialog.cmdCopy(), Qt::LeftButton);
    EXPECT_EQ(clipboard.text, form.ProgramText(output::ProgramLanguage::Xc8));
  });
}

TEST_F(ChipLineTest, ProgramSavesTheShownProgramWholeOrSaysWhyNot) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "tickwright-program-dialog";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / "timer0.asm";
  files.answers = {std::nullopt, file.string(), (folder / "no" / "such.asm").string()};

  OpenProgram([&](frmProgram& dialog) {
    // Cancelled: nothing written, nothing said.
    QTest::mouseClick(dialog.cmdSave(), Qt::LeftButton);
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].suggested, "timer0.asm");

    QTest::mouseClick(dialog.cmdSave(), Qt::LeftButton);
    std::ifstream in(file, std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), form.ProgramText(output::ProgramLanguage::Assembler));
    EXPECT_TRUE(dialogMessages.shown.empty());

    QTest::mouseClick(dialog.cmdSave(), Qt::LeftButton);
    ASSERT_EQ(dialogMessages.shown.size(), 1u);
    EXPECT_EQ(dialogMessages.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(dialogMessages.shown[0].title, "Tickwright");
    EXPECT_EQ(dialogMessages.shown[0].text.rfind("The program was not saved: ", 0), 0u)
        << dialogMessages.shown[0].text;
  });
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tw::ui
