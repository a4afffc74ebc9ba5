// Configuration files on the window through its real widgets: Ctrl+S, Ctrl+Shift+S and Ctrl+O
// with their file dialogs answered by the test, a file dropped on the window, a file named at
// start, and the one message of a refused file.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "config/TextFile.h"
#include "export/CandidateExport.h"
#include "tests/ui/qt/QStringPrinter.h"
#include "tests/ui/qt/WindowFixture.h"
#include "ui/qt/frmCandidates.h"
#include "ui/qt/frmProgram.h"

namespace tw::ui {
namespace {

namespace fs = std::filesystem;

// Answers the file dialogs with queued paths (cancel once they run out) and records them.
class AnsweringDialogs : public DialogHost {
 public:
  void ShowAbout() override {}
  void ShowOscModes() override {}
  void ShowSourceCode(SourceLanguage) override {}
  std::optional<std::string> AskFileName(FileQuestion question, const std::string&) override {
    asked.push_back(question);
    if (answers.empty()) {
      return std::nullopt;
    }
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::deque<std::string> answers;
  std::vector<FileQuestion> asked;
};

struct DialogsFirst {
  AnsweringDialogs dialogs;
};

class ConfigurationWindowTest : protected DialogsFirst, public testing::WindowTest<> {
 protected:
  ConfigurationWindowTest() : WindowTest(&dialogs) {}

  void SetUp() override {
    // Qt's temporary folder, made and removed the same way on every system.
    ASSERT_TRUE(temporary_.isValid());
    folder_ = temporary_.path().toStdString();
    Open(true);
  }

  std::string PathOf(const char* name) const { return (folder_ / name).string(); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void Press(QKeySequence keys) {
    QTest::keySequence(window.get(), keys);
    QApplication::processEvents();
  }

  // Timer2 at 20 MHz, 1:16 and 1:11, typed and chosen on the widgets.
  void SetUpTimer2() {
    QTest::mouseClick(Get<QWidget>("opFreq(10)"), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(Get<QWidget>("opTmr(2)"), Qt::LeftButton, {}, QPoint(4, 4));
    // The arrow keys choose list entries as the user does.
    for (const auto& [list, steps] : {std::pair{"cbPre", 2}, std::pair{"cbPost", 10}}) {
      QComboBox* combo = Get<QComboBox>(list);
      combo->setFocus();
      for (int i = 0; i < steps; ++i) {
        QTest::keyClick(combo, Qt::Key_Down);
      }
    }
    QLineEdit* overhead = Get<QLineEdit>("txtOverhead");
    overhead->selectAll();
    QTest::keyClicks(overhead, "9");
    QApplication::processEvents();
  }

  // The file as a drop carries it, delivered to `target` as the window system delivers it.
  void Drop(QWidget* target, const std::string& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QApplication::processEvents();
  }

  QTemporaryDir temporary_{QDir::tempPath() + QStringLiteral("/tw-window-XXXXXX")};
  fs::path folder_;
};

TEST_F(ConfigurationWindowTest, CtrlSAsksOnceThenSavesUnderTheNameInTheTitle) {
  const QString caption = window->windowTitle();
  SetUpTimer2();
  dialogs.answers = {PathOf("timer2.json")};
  Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0], DialogHost::FileQuestion::SaveConfiguration);
  EXPECT_EQ(window->windowTitle(), "timer2.json - " + caption);
  const std::string saved = Read(PathOf("timer2.json"));
  EXPECT_NE(saved.find("\"isrOverhead\": \"9\""), std::string::npos) << saved;

  // The second Ctrl+S asks nothing and writes the same file again.
  QTest::mouseClick(Get<QWidget>("opTmr(1)"), Qt::LeftButton, {}, QPoint(4, 4));
  Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(dialogs.asked.size(), 1u);
  EXPECT_NE(Read(PathOf("timer2.json")), saved);

  // Ctrl+Shift+S asks for a new name; cancelling it saves nothing and keeps the title.
  Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  EXPECT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(window->windowTitle(), "timer2.json - " + caption);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ConfigurationWindowTest, ASaveThatFailsSaysWhyAndKeepsTheOldFile) {
  const QString caption = window->windowTitle();
  std::ofstream(PathOf("kept.json"), std::ios::binary) << "old\n";
  // A folder where the file should go, then a folder that does not exist.
  dialogs.answers = {folder_.string(), PathOf("no/such.json")};
  Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);
  EXPECT_EQ(messages.shown[0].text,
            "Cannot save \"" + folder_.filename().string() + "\": it is a folder.");
  EXPECT_NE(messages.shown[1].text.find("Cannot save \"such.json\": the folder "),
            std::string::npos)
      << messages.shown[1].text;
  EXPECT_EQ(window->windowTitle(), caption);
  EXPECT_EQ(Read(PathOf("kept.json")), "old\n");
}

TEST_F(ConfigurationWindowTest, CtrlOOpensTheSavedWindow) {
  SetUpTimer2();
  ASSERT_EQ(form.WriteConfigurationFile(PathOf("timer2.json")), "");
  form.cmdResetData.UserClick();
  ASSERT_EQ(Get<QComboBox>("cbPre")->currentText(), "1:1");

  // "Reset values" leaves what the other timers remember: the window asks before it opens.
  dialogs.answers = {PathOf("timer2.json")};
  messages.answers = {MessageAnswer::Discard};
  Press(QKeySequence(Qt::CTRL | Qt::Key_O));
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked.back(), DialogHost::FileQuestion::OpenConfiguration);
  EXPECT_EQ(Get<QComboBox>("cbPre")->currentText(), "1:16");
  EXPECT_EQ(Get<QComboBox>("cbPost")->currentText(), "1:11");
  EXPECT_EQ(Get<QLineEdit>("txtOverhead")->text(), "9");
  EXPECT_EQ(Get<QLineEdit>("txtFreq")->text(), "20");
  EXPECT_TRUE(window->windowTitle().startsWith("timer2.json - "));
}

TEST_F(ConfigurationWindowTest, AFileDroppedOnABoxOpensAndLeavesTheBoxAlone) {
  SetUpTimer2();
  ASSERT_EQ(form.WriteConfigurationFile(PathOf("dropped.json")), "");
  form.cmdResetData.UserClick();
  messages.answers = {MessageAnswer::Discard};
  Drop(Get<QLineEdit>("txtSearchInt"), PathOf("dropped.json"));
  EXPECT_EQ(Get<QComboBox>("cbPre")->currentText(), "1:16");
  EXPECT_EQ(Get<QLineEdit>("txtSearchInt")->text(), "0");
  EXPECT_TRUE(window->windowTitle().startsWith("dropped.json - "));
}

// Before Ctrl+O or a drop replaces inputs that were changed since the start (or since the last
// open or save), the window asks Save, Discard or Cancel, as desktop editors do.
TEST_F(ConfigurationWindowTest, OpenAndDropAskBeforeReplacingChangedInputs) {
  using FileQuestion = DialogHost::FileQuestion;
  ASSERT_EQ(form.WriteConfigurationFile(PathOf("mine.json")), "");
  const std::string defaults = Read(PathOf("mine.json"));
  std::ofstream(PathOf("other.json"), std::ios::binary) << defaults;
  Drop(window.get(), PathOf("mine.json"));
  EXPECT_TRUE(messages.shown.empty()) << "nothing was changed yet";
  SetUpTimer2();

  // Cancel, on Ctrl+O and on a drop: no file dialog, nothing opened or saved.
  messages.answers = {MessageAnswer::Cancel, MessageAnswer::Cancel};
  Press(QKeySequence(Qt::CTRL | Qt::Key_O));
  Drop(window.get(), PathOf("other.json"));
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].buttons, MessageButtons::SaveDiscardCancel);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Question);
  EXPECT_EQ(messages.shown[0].text,
            "Save the changes to \"mine.json\" before opening another file?");
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(Get<QComboBox>("cbPre")->currentText(), "1:16");
  EXPECT_EQ(Read(PathOf("mine.json")), defaults);

  // Save: the changes go to the window's file, then the Open dialog opens another.
  messages.answers = {MessageAnswer::Save};
  dialogs.answers = {PathOf("other.json")};
  Press(QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_EQ(dialogs.asked, std::vector<FileQuestion>{FileQuestion::OpenConfiguration});
  EXPECT_NE(Read(PathOf("mine.json")).find("\"isrOverhead\": \"9\""), std::string::npos);
  EXPECT_EQ(Get<QComboBox>("cbPre")->currentText(), "1:1");
  EXPECT_TRUE(window->windowTitle().startsWith("other.json - "));

  // Discard: the dropped file opens, and the changes are written nowhere.
  QTest::mouseClick(Get<QWidget>("opTmr(1)"), Qt::LeftButton, {}, QPoint(4, 4));
  messages.answers = {MessageAnswer::Discard};
  Drop(window.get(), PathOf("mine.json"));
  EXPECT_EQ(messages.shown.size(), 4u);
  EXPECT_EQ(Get<QLineEdit>("txtOverhead")->text(), "9");
  EXPECT_EQ(Read(PathOf("other.json")), defaults);
  EXPECT_FALSE(form.InputsChanged());
}

// Save on a window that has no file yet asks for a name; without one nothing is opened.
TEST_F(ConfigurationWindowTest, SaveBeforeOpeningAsksForANameFirst) {
  std::ofstream(PathOf("other.json")) << "{}";
  SetUpTimer2();
  messages.answers = {MessageAnswer::Save};
  Drop(window.get(), PathOf("other.json"));
  EXPECT_EQ(messages.shown.at(0).text, "Save the changed inputs before opening another file?");
  EXPECT_EQ(dialogs.asked, std::vector{DialogHost::FileQuestion::SaveConfiguration});
  EXPECT_EQ(messages.shown.size(), 1u) << "the file was not opened, so not refused";
  EXPECT_EQ(Get<QComboBox>("cbPre")->currentText(), "1:16");
}

TEST_F(ConfigurationWindowTest, ARefusedFileShowsOneMessageAndChangesNothing) {
  SetUpTimer2();
  const QString title = window->windowTitle();
  std::ofstream(PathOf("notes.json"))
      << "{\"format\": \"tickwright-configuration\", \"version\": 7}";
  messages.answers = {MessageAnswer::Discard};
  Drop(window.get(), PathOf("notes.json"));
  ASSERT_EQ(messages.shown.size(), 2u) << "the question, then the refusal";
  messages.shown.erase(messages.shown.begin());
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);
  EXPECT_EQ(messages.shown[0].text,
            "Cannot open \"notes.json\": it was written by a newer Tickwright (format version 7; "
            "this one reads version 1).");
  EXPECT_EQ(Get<QComboBox>("cbPre")->currentText(), "1:16");
  EXPECT_EQ(Get<QLineEdit>("txtOverhead")->text(), "9");
  EXPECT_EQ(window->windowTitle(), title);
}

// The program opens the file named on its command line once the window is shown, as here.
TEST_F(ConfigurationWindowTest, AFileNamedAtStartOpensInTheNewWindow) {
  SetUpTimer2();
  ASSERT_EQ(form.WriteConfigurationFile(PathOf("start.json")), "");
  window.reset();
  ProgramValues startValues = StartUpValues();
  RecordingMessageBox startMessages;
  frmCalculator started(startValues, startMessages, &dialogs);
  MainWindow shown(started);
  started.Form_Load();
  shown.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
  EXPECT_TRUE(started.OpenConfigurationFile(PathOf("start.json")));
  shown.SyncWidgets();
  EXPECT_EQ(shown.Widget<QComboBox>("cbPre")->currentText(), "1:16");
  EXPECT_EQ(shown.Widget<QLineEdit>("txtOverhead")->text(), "9");
  EXPECT_TRUE(shown.windowTitle().startsWith("start.json - "));
}

TEST_F(ConfigurationWindowTest, TheCandidatesDialogSavesItsTableAsCsv) {
  SetUpTimer2();
  form.txtSearchInt.UserEdit("1000000");
  RecordingFileDialog files;
  files.answers = {PathOf("table.csv"), folder_.string()};
  frmCandidates dialog(form, window.get(), &files, &messages);
  ASSERT_NE(dialog.cmdSaveCsv(), nullptr);
  QTest::mouseClick(dialog.cmdSaveCsv(), Qt::LeftButton);
  const std::string csv = exports::CandidatesCsv(form.ListCandidates());
  EXPECT_EQ(Read(PathOf("table.csv")), csv);
  // The header and one record for each of the 48 rows.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 49);
  // A folder is no place for the table: one message, and the file saved before stays.
  QTest::mouseClick(dialog.cmdSaveCsv(), Qt::LeftButton);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "The table was not saved: it is a folder.");
}

TEST_F(ConfigurationWindowTest, AListingSavesWithTheLineEndsChosen) {
  RecordingFileDialog files;
  files.answers = {PathOf("crlf.txt"), PathOf("lf.txt"), folder_.string()};
  form.SaveListing(0, true, files);
  form.SaveListing(0, false, files);
  const std::string shown = form.txtTimer[0].Text();
  EXPECT_EQ(Read(PathOf("crlf.txt")), shown);
  std::string lf = shown;
  for (std::size_t at = lf.find('\r'); at != std::string::npos; at = lf.find('\r')) {
    lf.erase(at, 1);
  }
  EXPECT_EQ(Read(PathOf("lf.txt")), lf);
  EXPECT_NE(lf, shown);
  form.SaveListing(0, true, files);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("it is a folder"), std::string::npos);
}

TEST_F(ConfigurationWindowTest, TheProgramSavesWithTheLineEndsChosen) {
  RecordingClipboard clipboard;
  RecordingFileDialog files;
  files.answers = {PathOf("lf.asm"), PathOf("crlf.asm")};
  frmProgram dialog(form, clipboard, files, messages, window.get());
  QTest::mouseClick(dialog.cmdSave(), Qt::LeftButton);
  dialog.chkCrLf()->click();
  QTest::mouseClick(dialog.cmdSave(), Qt::LeftButton);
  const std::string program = form.ProgramText(output::ProgramLanguage::Assembler);
  EXPECT_EQ(Read(PathOf("lf.asm")), program);
  const std::string crlf = Read(PathOf("crlf.asm"));
  EXPECT_EQ(std::count(crlf.begin(), crlf.end(), '\r'),
            std::count(program.begin(), program.end(), '\n'));
  EXPECT_EQ(config::WithLineEnds(crlf, false), program);
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace tw::ui
