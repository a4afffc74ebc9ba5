// The guide that F1 and "Help" open, and its text beside docs/GUIDE.md.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include "tests/ui/RecordingShell.h"
#include "tests/ui/qt/QStringPrinter.h"
#include "tests/ui/qt/WindowFixture.h"
#include "ui/qt/HelpWindow.h"
#include "ui/qt/QtDialogHost.h"

namespace tw::ui {
namespace {

HelpWindow* OpenGuide() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* help = qobject_cast<HelpWindow*>(widget); help != nullptr && help->isVisible()) {
      return help;
    }
  }
  return nullptr;
}

// The words of a text, in order, whatever its markup.
QStringList Words(const QString& plain) {
  static const QRegularExpression kWord(QStringLiteral("[\\w/:.+-]+"));
  QStringList words;
  for (auto match = kWord.globalMatch(plain); match.hasNext();) {
    QString word = match.next().captured();
    // Sentence ends and the full stops of list numbers.
    while (word.endsWith(QLatin1Char('.')) || word.endsWith(QLatin1Char(':'))) {
      word.chop(1);
    }
    if (!word.isEmpty() && !word.contains(QRegularExpression(QStringLiteral("^\\d+$")))) {
      words << word;
    }
  }
  return words;
}

class HelpTest : public testing::WindowTest<> {
 protected:
  HelpTest() : WindowTest(&host) {}
  void SetUp() override { Open(true); }

  testing::RecordingShell shell;
  QtDialogHost host{shell, {}};
};

TEST_F(HelpTest, F1AndHelpOpenOneGuideBesideTheWindow) {
  EXPECT_EQ(OpenGuide(), nullptr);
  QTest::keyClick(Get("txtRegVal"), Qt::Key_F1);
  HelpWindow* help = OpenGuide();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->windowTitle(), "Tickwright Help");
  // Not modal: the main window goes on taking input.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  const QString text = help->browser()->toPlainText();
  EXPECT_TRUE(text.startsWith("Tickwright in five minutes")) << text.left(80).toStdString();
  for (const char* topic : {"Fosc/4", "TMR0 Adjust", "ISR Timeout", "USE ACTUAL SCALER VALUES",
                            "All candidates...", "mikroBasic", "chip line", "tickwright-cli"}) {
    EXPECT_TRUE(text.contains(topic)) << topic;
  }
  // The picture of the bands is drawn, at the screen's pixel ratio.
  const QImage bands = help->browser()
                           ->document()
                           ->resource(QTextDocument::ImageResource, QUrl("guide-bands.svg"))
                           .value<QImage>();
  ASSERT_FALSE(bands.isNull());
  EXPECT_EQ(bands.size() / bands.devicePixelRatio(), QSize(560, 332));

  // Escape puts it away; "Help" shows the same window again rather than a second one.
  help->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(help));
  QTest::keyClick(help->browser(), Qt::Key_Escape);
  EXPECT_FALSE(help->isVisible());
  QTest::mouseClick(Get("cmdHelp"), Qt::LeftButton);
  EXPECT_EQ(OpenGuide(), help);
  help->close();
}

TEST(GuideTest, TheBundledPageAndDocsGuideSayTheSame) {
  QFile page(QStringLiteral(":/guide.html"));
  HelpWindow help;  // registers the resources
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  QTextDocument html;
  html.setHtml(QString::fromUtf8(page.readAll()));
  QFile markdown(QDir::cleanPath(QStringLiteral(TW_TEST_DATA_DIR "/../../../../docs/GUIDE.md")));
  ASSERT_TRUE(markdown.open(QIODevice::ReadOnly)) << markdown.fileName().toStdString();
  QTextDocument md;
  md.setMarkdown(QString::fromUtf8(markdown.readAll()));
  const QStringList fromPage = Words(html.toPlainText());
  const QStringList fromDocs = Words(md.toPlainText());
  EXPECT_GT(fromDocs.size(), 600);
  // The first word where they part, for the message.
  qsizetype at = 0;
  while (at < fromPage.size() && at < fromDocs.size() && fromPage[at] == fromDocs[at]) {
    ++at;
  }
  EXPECT_EQ(fromPage, fromDocs) << "they part at word " << at << ": "
                                << fromPage.mid(at, 6).join(' ').toStdString() << " | "
                                << fromDocs.mid(at, 6).join(' ').toStdString();
}

}  // namespace
}  // namespace tw::ui
