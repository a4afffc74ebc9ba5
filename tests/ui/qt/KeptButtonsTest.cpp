// Radio buttons, check boxes and a tab bar that repaint from kept pictures leave exactly the
// pixels of Qt's own, over the translucent inside of a frame or the window, through changes of
// their look and place.

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPalette>
#include <QPicture>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ui/qt/CustomWidgets.h"
#include "ui/qt/KeptButtons.h"

namespace tw::ui {
namespace {

struct Buttons {
  std::unique_ptr<QWidget> window;
  QVBoxLayout* inside = nullptr;
  QRadioButton* first = nullptr;
  QRadioButton* second = nullptr;
  QCheckBox* box = nullptr;
  QWidget* patch = nullptr;  // a filled widget under the first button, hidden at first

  // The kept radio button's paints so far, copied and drawn; none for Qt's own.
  std::pair<int, int> FirstPaints() const {
    const auto* kept = qobject_cast<KeptRadioButton*>(first);
    return kept != nullptr ? std::pair{kept->Pictures().Copied(), kept->Pictures().Drawn()}
                           : std::pair{0, 0};
  }
};

template <class Radio, class Check>
Buttons Make() {
  Buttons made;
  made.window = std::make_unique<QWidget>();
  auto* outer = new QVBoxLayout(made.window.get());
  auto* frame = new CaptionFrame;
  frame->setTitle(QStringLiteral("Timer"));
  outer->addWidget(frame);
  made.inside = new QVBoxLayout(frame);
  made.first = new Radio(QStringLiteral("&Timer0"));
  made.second = new Radio(QStringLiteral("Timer&1"));
  made.box = new Check(QStringLiteral("Fosc/4:"));
  made.box->setTristate(true);
  made.box->setLayoutDirection(Qt::RightToLeft);
  for (QWidget* button : {static_cast<QWidget*>(made.first), static_cast<QWidget*>(made.second),
                          static_cast<QWidget*>(made.box)}) {
    made.inside->addWidget(button);
  }
  made.patch = new QWidget(frame);
  made.patch->setAutoFillBackground(true);
  QPalette blue = made.patch->palette();
  blue.setColor(QPalette::Window, QColor(0x80, 0xc0, 0xff));
  made.patch->setPalette(blue);
  made.patch->hide();
  made.window->resize(220, 160);
  return made;
}

// What the first radio button's repaint after a step does with its kept pictures.
enum class Kept { Copies, Draws, Either };

struct Step {
  const char* what;
  std::function<void(Buttons&)> change;
  Kept first;
};

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

void Move(Buttons& b, int by) {
  const QMargins m = b.inside->contentsMargins();
  b.inside->setContentsMargins(m.left() + by, m.top(), m.right() - by, m.bottom());
}

const std::vector<Step>& Steps() {
  static const std::vector<Step> steps = {
      {"shown", [](Buttons&) {}, Kept::Either},
      {"checked", [](Buttons& b) { b.first->click(); }, Kept::Draws},
      {"bold", [](Buttons& b) { b.first->setFont(Bold(b.first->font())); }, Kept::Draws},
      {"plain again", [](Buttons& b) { b.first->setFont(b.second->font()); }, Kept::Copies},
      {"disabled", [](Buttons& b) { b.first->setEnabled(false); }, Kept::Draws},
      {"enabled again", [](Buttons& b) { b.first->setEnabled(true); }, Kept::Either},
      {"hovered", [](Buttons& b) { QTest::mouseMove(b.first, QPoint(6, b.first->height() / 2)); },
       Kept::Draws},
      {"left", [](Buttons& b) { QTest::mouseMove(b.window.get(), QPoint(1, 1)); }, Kept::Copies},
      {"tabbed", [](Buttons& b) { QTest::keyClick(b.window.get(), Qt::Key_Tab); }, Kept::Either},
      {"second checked", [](Buttons& b) { b.second->click(); }, Kept::Either},
      {"box part ticked", [](Buttons& b) { b.box->setCheckState(Qt::PartiallyChecked); },
       Kept::Either},
      {"box ticked", [](Buttons& b) { b.box->setCheckState(Qt::Checked); }, Kept::Either},
      {"frame wider", [](Buttons& b) { b.window->resize(221, 160); }, Kept::Draws},
      {"frame as before", [](Buttons& b) { b.window->resize(220, 160); }, Kept::Copies},
      {"moved by a pixel", [](Buttons& b) { Move(b, 1); }, Kept::Draws},
      {"moved back", [](Buttons& b) { Move(b, -1); }, Kept::Copies},
      {"a patch under it",
       [](Buttons& b) {
         b.patch->setGeometry(b.first->geometry().adjusted(3, 2, -40, -2));
         b.patch->lower();
         b.patch->show();
       },
       Kept::Draws},
      {"patch gone", [](Buttons& b) { b.patch->hide(); }, Kept::Copies},
      {"dark",
       [](Buttons& b) {
         QPalette dark(QColor(0x35, 0x35, 0x35));
         dark.setColor(QPalette::WindowText, Qt::white);
         dark.setColor(QPalette::ButtonText, Qt::white);
         dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
         b.window->setPalette(dark);
       },
       Kept::Either},
      {"light again", [](Buttons& b) { b.window->setPalette(QPalette()); }, Kept::Copies},
  };
  return steps;
}

QImage Rgb(const QImage& image) {
  return image.convertToFormat(QImage::Format_RGB32);
}

// What each step leaves: on the offscreen screen after the repaint, drawn anew at 1x, and at
// 2x; and the first radio button's paints in that repaint.
struct Shot {
  QImage shown;
  QImage drawn;
  QImage doubled;
  std::pair<int, int> before;
  std::pair<int, int> after;
};

// Shows `window` and takes a shot after each of `steps` changes, with `paints` before and after.
std::vector<Shot> ShotsThrough(QWidget& window, bool doubled, std::size_t steps,
                               const std::function<void(std::size_t)>& change,
                               const std::function<std::pair<int, int>()>& paints) {
  window.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  std::vector<Shot> shots;
  for (std::size_t i = 0; i < steps; ++i) {
    QTest::qWait(5);
    Shot shot;
    shot.before = paints();
    change(i);
    QTest::qWait(5);
    shot.after = paints();
    if (doubled) {
      // Drawn at twice the pixels, as on a screen scaled by two.
      shot.doubled = QImage(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
      shot.doubled.setDevicePixelRatio(2);
      shot.doubled.fill(Qt::transparent);
      window.render(&shot.doubled);
    } else {
      shot.shown = Rgb(window.screen()->grabWindow(window.winId()).toImage());
      shot.drawn = Rgb(window.grab().toImage());
    }
    shots.push_back(shot);
  }
  return shots;
}

template <class Radio, class Check>
std::vector<Shot> Steered(bool doubled) {
  Buttons b = Make<Radio, Check>();
  return ShotsThrough(
      *b.window, doubled, Steps().size(), [&](std::size_t i) { Steps()[i].change(b); },
      [&] { return b.FirstPaints(); });
}

// A step's shot of the kept widget against Qt's own: the same pixels everywhere, and the
// paints the step expects of the kept one.
void ExpectSameAs(const Shot& kept, const Shot& plain, Kept expected, bool doubled) {
  EXPECT_TRUE(kept.shown == plain.shown);
  EXPECT_TRUE(kept.drawn == plain.drawn);
  EXPECT_TRUE(kept.doubled == plain.doubled);
  const int copies = kept.after.first - kept.before.first;
  const int draws = kept.after.second - kept.before.second;
  // Between the shots at 2x the screen repaints at 1x: the two pictures kept are one of each.
  if (!doubled && expected == Kept::Copies) {
    EXPECT_GT(copies, 0);
    EXPECT_EQ(draws, 0);
  }
  if (expected == Kept::Draws) {
    EXPECT_EQ(copies, 0);
    EXPECT_GT(draws, 0);
  }
}

TEST(KeptButtonsTest, LeaveTheSamePixelsAsQtsOwnThroughChangesOfLookAndPlace) {
  for (const bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "2x" : "1x");
    const std::vector<Shot> plain = Steered<QRadioButton, QCheckBox>(doubled);
    const std::vector<Shot> kept = Steered<KeptRadioButton, KeptCheckBox>(doubled);
    ASSERT_EQ(plain.size(), Steps().size());
    ASSERT_EQ(kept.size(), Steps().size());
    int copied = 0;
    for (std::size_t i = 0; i < Steps().size(); ++i) {
      const Step& step = Steps()[i];
      SCOPED_TRACE(step.what);
      ExpectSameAs(kept[i], plain[i], step.first, doubled);
      copied += kept[i].after.first - (i > 0 ? kept[i - 1].after.first : 0);
    }
    EXPECT_GT(copied, 0);
  }
}

TEST(KeptButtonsTest, DrawEachLookAnewWhereNothingIsCopiedFromAPaintDevice) {
  // A picture of paint commands holds no pixels to compare with what lies under the button.
  KeptRadioButton kept(QStringLiteral("&Timer0"));
  kept.resize(kept.sizeHint());
  for (int i = 0; i < 2; ++i) {
    QPicture picture;
    kept.render(&picture);
  }
  EXPECT_EQ(kept.Pictures().Copied(), 0);
  EXPECT_EQ(kept.Pictures().Drawn(), 2);
}

// The listing's tabs, kept or Qt's own, on a window with a widget under them that can move.
struct Tabs {
  std::unique_ptr<QWidget> window;
  QTabBar* bar = nullptr;

  std::pair<int, int> Paints() const {
    const auto* kept = qobject_cast<KeptTabBar*>(bar);
    return kept != nullptr ? std::pair{kept->Pictures().Copied(), kept->Pictures().Drawn()}
                           : std::pair{0, 0};
  }
};

struct TabStep {
  const char* what;
  std::function<void(Tabs&)> change;
  Kept kept;
};

const std::vector<TabStep>& TabSteps() {
  static const std::vector<TabStep> steps = {
      {"shown", [](Tabs&) {}, Kept::Either},
      {"second tab", [](Tabs& t) { t.bar->setCurrentIndex(1); }, Kept::Draws},
      {"first tab again", [](Tabs& t) { t.bar->setCurrentIndex(0); }, Kept::Copies},
      {"second tab again", [](Tabs& t) { t.bar->setCurrentIndex(1); }, Kept::Copies},
      // Fusion shows neither a tab under the pointer nor the focus on a tab bar: the bar may
      // not repaint at all for these.
      {"hovered", [](Tabs& t) { QTest::mouseMove(t.bar, t.bar->tabRect(2).center()); },
       Kept::Either},
      {"left", [](Tabs& t) { QTest::mouseMove(t.window.get(), QPoint(1, 60)); }, Kept::Either},
      {"focused", [](Tabs& t) { t.bar->setFocus(Qt::TabFocusReason); }, Kept::Either},
      {"unfocused", [](Tabs& t) { t.bar->clearFocus(); }, Kept::Either},
      {"tab disabled", [](Tabs& t) { t.bar->setTabEnabled(3, false); }, Kept::Draws},
      {"tab enabled", [](Tabs& t) { t.bar->setTabEnabled(3, true); }, Kept::Either},
      {"renamed", [](Tabs& t) { t.bar->setTabText(2, QStringLiteral("TIMER2 ")); }, Kept::Draws},
      {"named back", [](Tabs& t) { t.bar->setTabText(2, QStringLiteral("TIMER2")); }, Kept::Either},
      {"text coloured", [](Tabs& t) { t.bar->setTabTextColor(0, QColor(0x80, 0, 0)); },
       Kept::Draws},
      {"wider", [](Tabs& t) { t.bar->resize(t.bar->width() + 1, t.bar->height()); }, Kept::Draws},
      {"moved by a pixel", [](Tabs& t) { t.bar->move(t.bar->pos() + QPoint(1, 0)); }, Kept::Draws},
      {"dark",
       [](Tabs& t) {
         QPalette dark(QColor(0x35, 0x35, 0x35));
         dark.setColor(QPalette::WindowText, Qt::white);
         dark.setColor(QPalette::ButtonText, Qt::white);
         t.window->setPalette(dark);
       },
       Kept::Either},
      {"light again", [](Tabs& t) { t.window->setPalette(QPalette()); }, Kept::Either},
      {"disabled", [](Tabs& t) { t.bar->setEnabled(false); }, Kept::Draws},
  };
  return steps;
}

template <class Bar>
std::vector<Shot> SteeredTabs(bool doubled) {
  Tabs t;
  t.window = std::make_unique<QWidget>();
  t.window->resize(360, 80);
  t.bar = new Bar(t.window.get());
  t.bar->setExpanding(false);
  t.bar->setDrawBase(true);
  for (const char* name : {"TIMER0", "TIMER1", "TIMER2", "TIMER3"}) {
    t.bar->addTab(QString::fromLatin1(name));
  }
  t.bar->setGeometry(4, 10, 340, t.bar->sizeHint().height());
  return ShotsThrough(
      *t.window, doubled, TabSteps().size(), [&](std::size_t i) { TabSteps()[i].change(t); },
      [&] { return t.Paints(); });
}

TEST(KeptButtonsTest, ATabBarLeavesTheSamePixelsAsQtsOwnThroughChangesOfTabsLookAndPlace) {
  for (const bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "2x" : "1x");
    const std::vector<Shot> plain = SteeredTabs<QTabBar>(doubled);
    const std::vector<Shot> kept = SteeredTabs<KeptTabBar>(doubled);
    ASSERT_EQ(plain.size(), TabSteps().size());
    ASSERT_EQ(kept.size(), TabSteps().size());
    for (std::size_t i = 0; i < TabSteps().size(); ++i) {
      const TabStep& step = TabSteps()[i];
      SCOPED_TRACE(step.what);
      ExpectSameAs(kept[i], plain[i], step.kept, doubled);
    }
  }
}

}  // namespace
}  // namespace tw::ui
