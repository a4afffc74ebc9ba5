// Radio buttons, check boxes and a tab bar that repaint from kept pictures leave exactly the
// pixels of Qt's own, over the translucent inside of a frame or the window, through changes of
// their look and place.

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPicture>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ui/qt/CustomWidgets.h"
#include "ui/qt/KeptPictures.h"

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

TEST(KeptPicturesTest, LeaveTheSamePixelsAsQtsOwnThroughChangesOfLookAndPlace) {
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

TEST(KeptPicturesTest, DrawEachLookAnewWhereNothingIsCopiedFromAPaintDevice) {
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

// A change to a kept widget and Qt's own, and what the kept one's repaint does after it.
template <class Subject>
struct StepOf {
  const char* what;
  std::function<void(Subject&)> change;
  Kept kept;
};
using TabStep = StepOf<Tabs>;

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

// Steps through `steps` with Qt's own widget and with the kept one, at 1x and at 2x, and compares
// each step's shots.
template <class StepT>
void ExpectKeptLikeQts(const std::vector<StepT>& steps,
                       const std::function<std::vector<Shot>(bool kept, bool doubled)>& steered) {
  for (const bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "2x" : "1x");
    const std::vector<Shot> plain = steered(false, doubled);
    const std::vector<Shot> kept = steered(true, doubled);
    ASSERT_EQ(plain.size(), steps.size());
    ASSERT_EQ(kept.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE(steps[i].what);
      ExpectSameAs(kept[i], plain[i], steps[i].kept, doubled);
    }
  }
}

TEST(KeptPicturesTest, ATabBarLeavesTheSamePixelsAsQtsOwnThroughChangesOfTabsLookAndPlace) {
  ExpectKeptLikeQts(TabSteps(), [](bool kept, bool doubled) {
    return kept ? SteeredTabs<KeptTabBar>(doubled) : SteeredTabs<QTabBar>(doubled);
  });
}

// A listing, kept or Qt's own, with a long text of a timer's registers.
struct Listing {
  std::unique_ptr<QWidget> window;
  QPlainTextEdit* edit = nullptr;
  QLineEdit* box = nullptr;

  std::pair<int, int> Paints() const {
    const auto* kept = qobject_cast<KeptListing*>(edit);
    return kept != nullptr ? std::pair{kept->Pictures().Copied(), kept->Pictures().Drawn()}
                           : std::pair{0, 0};
  }
};

QString Registers(int preload) {
  QString text;
  for (int line = 0; line < 30; ++line) {
    text += QStringLiteral("TMR0 = %1 ' line %2 of the timer's registers, long enough to scroll\n")
                .arg(preload + line)
                .arg(line);
  }
  return text;
}

using ListingStep = StepOf<Listing>;

const std::vector<ListingStep>& ListingSteps() {
  static const std::vector<ListingStep> steps = {
      {"shown", [](Listing&) {}, Kept::Either},
      {"another text", [](Listing& l) { l.edit->setPlainText(Registers(7)); }, Kept::Draws},
      {"the first text again", [](Listing& l) { l.edit->setPlainText(Registers(0)); },
       Kept::Copies},
      {"one line changed",
       [](Listing& l) {
         QTextCursor line(l.edit->document()->findBlockByNumber(1));
         line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
         line.insertText(QStringLiteral("TMR0 = 99"));
       },
       Kept::Draws},
      {"the line back",
       [](Listing& l) {
         QTextCursor line(l.edit->document()->findBlockByNumber(1));
         line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
         line.insertText(Registers(0).section(QLatin1Char('\n'), 1, 1));
       },
       Kept::Copies},
      {"scrolled down", [](Listing& l) { l.edit->verticalScrollBar()->setValue(5); }, Kept::Draws},
      {"scrolled back up", [](Listing& l) { l.edit->verticalScrollBar()->setValue(0); },
       Kept::Copies},
      {"scrolled across", [](Listing& l) { l.edit->horizontalScrollBar()->setValue(30); },
       Kept::Draws},
      {"scrolled back", [](Listing& l) { l.edit->horizontalScrollBar()->setValue(0); },
       Kept::Copies},
      {"selected",
       [](Listing& l) {
         QTextCursor cursor = l.edit->textCursor();
         cursor.setPosition(3);
         cursor.setPosition(40, QTextCursor::KeepAnchor);
         l.edit->setTextCursor(cursor);
       },
       Kept::Draws},
      {"selection gone",
       [](Listing& l) {
         QTextCursor cursor = l.edit->textCursor();
         cursor.clearSelection();
         cursor.setPosition(0);
         l.edit->setTextCursor(cursor);
       },
       Kept::Copies},
      // With the focus, its text cursor shows: Qt paints it.
      {"focused", [](Listing& l) { l.edit->setFocus(Qt::TabFocusReason); }, Kept::Either},
      {"unfocused", [](Listing& l) { l.box->setFocus(Qt::TabFocusReason); }, Kept::Either},
      {"narrower", [](Listing& l) { l.edit->resize(l.edit->width() - 1, l.edit->height()); },
       Kept::Draws},
      {"moved by a pixel", [](Listing& l) { l.edit->move(l.edit->pos() + QPoint(1, 1)); },
       Kept::Draws},
      {"dark",
       [](Listing& l) {
         QPalette dark(QColor(0x35, 0x35, 0x35));
         dark.setColor(QPalette::Text, Qt::white);
         dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
         l.window->setPalette(dark);
       },
       Kept::Either},
      {"light again", [](Listing& l) { l.window->setPalette(QPalette()); }, Kept::Either},
      {"disabled", [](Listing& l) { l.edit->setEnabled(false); }, Kept::Draws},
      // Empty, it shows its placeholder: Qt paints it.
      {"emptied", [](Listing& l) { l.edit->clear(); }, Kept::Either},
  };
  return steps;
}

template <class Edit>
std::vector<Shot> SteeredListing(bool doubled) {
  Listing l;
  l.window = std::make_unique<QWidget>();
  l.window->resize(320, 160);
  // The box beside it has the focus, as the window's boxes have while the user works on them.
  l.box = new QLineEdit(l.window.get());
  l.box->setGeometry(4, 128, 100, 24);
  l.edit = new Edit(l.window.get());
  l.edit->setReadOnly(true);
  l.edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  l.edit->setPlainText(Registers(0));
  l.edit->setGeometry(4, 4, 300, 120);
  return ShotsThrough(
      *l.window, doubled, ListingSteps().size(),
      [&](std::size_t i) { ListingSteps()[i].change(l); }, [&] { return l.Paints(); });
}

TEST(KeptPicturesTest, AListingLeavesTheSamePixelsAsQtsOwnThroughChangesOfTextPlaceAndLook) {
  ExpectKeptLikeQts(ListingSteps(), [](bool kept, bool doubled) {
    return kept ? SteeredListing<KeptListing>(doubled) : SteeredListing<QPlainTextEdit>(doubled);
  });
}

}  // namespace
}  // namespace tw::ui
