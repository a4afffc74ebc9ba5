#include "ui/qt/LinkBox.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFileDialog>
#include <QTest>
#include <QWidget>
#include <memory>

#include <gtest/gtest.h>

#include "tests/ui/RecordingShell.h"
#include "tests/ui/qt/ModalDriver.h"
#include "tests/ui/qt/QStringPrinter.h"
#include "ui/qt/QtDesktopShell.h"
#include "ui/qt/modHyperlink.h"

namespace tw::ui {
namespace {

using Calls = std::vector<std::string>;

class LinkBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<QWidget>();
    window_->resize(300, 100);
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, QColor(230, 220, 200));
    window_->setPalette(palette);
    box_ = new LinkBox(window_.get());
    box_->setGeometry(10, 10, 120, 22);
    box_->setDesktopShell(&shell_);
    window_->show();
  }

  void Link(const QString& tag) {
    MakeLink(*box_, QStringLiteral("Homepage"), tag, window_.get());
    StyleLink(*box_);
    box_->setGeometry(10, 10, 120, 22);
  }

  void Enter() {
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), box_->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(box_, &enter);
  }

  void Leave() {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box_, &leave);
  }

  QColor TextColour() const { return box_->palette().color(QPalette::Text); }
  bool Underlined() const { return box_->font().underline(); }

  testing::RecordingShell shell_;
  std::unique_ptr<QWidget> window_;
  LinkBox* box_ = nullptr;
};

TEST_F(LinkBoxTest, MakeLinkGivesALockedBorderlessBoxOnTheContainersBackground) {
  Link(QStringLiteral("http://tickwright.example.org"));
  EXPECT_EQ(box_->text(), "Homepage");
  EXPECT_EQ(box_->tag(), "http://tickwright.example.org");
  EXPECT_TRUE(box_->isReadOnly());
  EXPECT_FALSE(box_->hasFrame());
  EXPECT_EQ(box_->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(box_->palette().color(QPalette::Base), QColor(230, 220, 200));
  EXPECT_EQ(box_->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(TextColour(), QColor(57, 107, 165));
  EXPECT_FALSE(Underlined());
}

TEST_F(LinkBoxTest, HoverLookComesOnEnterAndGoesOnLeave) {
  Link(QStringLiteral("http://tickwright.example.org"));
  Enter();
  EXPECT_EQ(TextColour(), QColor(255, 0, 0));
  EXPECT_TRUE(Underlined());
  // Leaving in one jump, with no mouse move in between, still restores the normal look.
  Leave();
  EXPECT_EQ(TextColour(), QColor(57, 107, 165));
  EXPECT_FALSE(Underlined());
}

TEST_F(LinkBoxTest, MouseMovesFollowTheBoxBoundsEdgesIncluded) {
  Link(QStringLiteral("http://tickwright.example.org"));
  const int w = box_->width();
  const int h = box_->height();
  struct Point {
    const char* name;
    int x, y;
    bool over;
  };
  const Point points[] = {{"TopLeftCorner", 0, 0, true},  {"BottomRightCorner", w, h, true},
                          {"Middle", w / 2, h / 2, true}, {"RightOfBox", w + 1, 0, false},
                          {"AboveBox", 0, -1, false},     {"BelowBox", 3, h + 1, false}};
  for (const Point& point : points) {
    TrackLinkHover(*box_, point.x, point.y);
    EXPECT_EQ(Underlined(), point.over) << point.name;
    EXPECT_EQ(TextColour(), point.over ? QColor(255, 0, 0) : QColor(57, 107, 165)) << point.name;
  }
}

TEST_F(LinkBoxTest, TrackLinkHoverTakesGivenColours) {
  Link(QStringLiteral("http://tickwright.example.org"));
  TrackLinkHover(*box_, 1, 1, Qt::black, Qt::green);
  EXPECT_EQ(TextColour(), QColor(Qt::green));
  TrackLinkHover(*box_, -1, -1, Qt::black, Qt::green);
  EXPECT_EQ(TextColour(), QColor(Qt::black));
}

TEST_F(LinkBoxTest, ClickRestoresTheNormalLookBeforeTheShellOpens) {
  Link(QStringLiteral("http://tickwright.example.org"));
  QColor colourAtOpen;
  bool underlinedAtOpen = true;
  shell_.onCall = [&] {
    colourAtOpen = TextColour();
    underlinedAtOpen = Underlined();
  };
  Enter();
  QTest::mouseClick(box_, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(shell_.calls, Calls{"web:http://tickwright.example.org"});
  EXPECT_EQ(colourAtOpen, QColor(57, 107, 165));
  EXPECT_FALSE(underlinedAtOpen);
  EXPECT_FALSE(box_->hasFocus());
}

struct ClickCase {
  const char* name;
  const char* tag;
  DesktopShell::OpenResult documentAnswer;
  Calls expected;
};

class LinkBoxClickTest : public LinkBoxTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(LinkBoxClickTest, HandsTheTargetToTheShell) {
  Link(QString::fromUtf8(GetParam().tag));
  shell_.documentResult = GetParam().documentAnswer;
  QTest::mouseClick(box_, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(shell_.calls, GetParam().expected);
}

using Result = DesktopShell::OpenResult;

INSTANTIATE_TEST_SUITE_P(
    Tags, LinkBoxClickTest,
    ::testing::Values(
        ClickCase{"HttpUnchanged",
                  "http://tickwright.example.org",
                  Result::Ok,
                  {"web:http://tickwright.example.org"}},
        ClickCase{"WwwGetsHttp",
                  "www.tickwright.example.org",
                  Result::Ok,
                  {"web:http://www.tickwright.example.org"}},
        ClickCase{"HttpsDoesNothing", "https://tickwright.example.org", Result::Ok, {}},
        ClickCase{"CapitalWwwDoesNothing", "WWW.tickwright.example.org", Result::Ok, {}},
        ClickCase{"MailtoUnchanged",
                  "mailto:tickwright@example.org",
                  Result::Ok,
                  {"mail:mailto:tickwright@example.org"}},
        ClickCase{"DocumentWithoutProgramOffersAChoice",
                  "App:/tmp/report.tw",
                  Result::NoAssociation,
                  {"doc:/tmp/report.tw", "choose:/tmp/report.tw"}},
        ClickCase{"DocumentWithProgram", "App:/tmp/report.tw", Result::Ok, {"doc:/tmp/report.tw"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkBoxTest, OnlyTheLeftButtonOpens) {
  Link(QStringLiteral("http://tickwright.example.org"));
  QTest::mouseClick(box_, Qt::RightButton, {}, QPoint(5, 5));
  QTest::mouseClick(box_, Qt::MiddleButton, {}, QPoint(5, 5));
  EXPECT_TRUE(shell_.calls.empty());
}

TEST(QtDesktopShellTest, MissingDocumentIsNotFound) {
  QtDesktopShell shell;
  EXPECT_EQ(shell.OpenDocument("/nonexistent/tickwright/none.txt"),
            DesktopShell::OpenResult::NotFound);
}

TEST(QtDesktopShellTest, ChoosingAProgramAsksTheUserWithAFileDialog) {
  QtDesktopShell shell;
  bool asked = false;
  testing::WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    asked = true;
    EXPECT_TRUE(dialog->windowTitle().contains(QStringLiteral("notes.txt")));
    dialog->reject();
  });
  // Cancelled: nothing is started.
  shell.ChooseProgramFor("/tmp/notes.txt");
  EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace tw::ui
