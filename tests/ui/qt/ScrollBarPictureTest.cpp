// Scroll bars painted from kept pictures: the same pixels as Qt's own paint in every look, and
// a bar that still scrolls its listing as Qt's does.

#include <QApplication>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QImage>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/qt/ScrollBarPicture.h"

namespace tw::ui {
namespace {

bool IsFusion() {
  return QApplication::style()->inherits("QFusionStyle");
}

QPalette Dark() {
  QPalette dark(QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(role, Qt::white);
  }
  return dark;
}

// What a bar's paint leaves on a picture of the given format and scale, the bar lying at an
// odd place on a background of the given colour: the bar's rectangle.
QImage Painted(QScrollBar& bar, QImage::Format format, qreal ratio, QRgb background,
               QPoint at = QPoint(3, 5)) {
  QImage image(((bar.size() + QSize(7, 9)) * ratio), format);
  image.setDevicePixelRatio(ratio);
  image.fill(background);
  bar.render(&image, at, QRegion(), QWidget::DrawChildren);
  return image.copy(QRect(at * ratio, bar.size() * ratio));
}

struct Look {
  std::string name;
  Qt::Orientation orientation;
  QSize size;
  int maximum;  // 0: no range
  int pageStep;
  int value;
  bool enabled;
  bool dark;
};

void Apply(const Look& look, QScrollBar& bar) {
  bar.setOrientation(look.orientation);
  bar.resize(look.size);
  bar.setRange(0, look.maximum);
  bar.setPageStep(look.pageStep);
  bar.setValue(look.value);
  bar.setEnabled(look.enabled);
  bar.setPalette(look.dark ? Dark() : QApplication::palette());
}

TEST(ScrollBarPictureTest, PaintsWhatQtsOwnPaintDrawsInEveryLook) {
  if (!IsFusion()) {
    GTEST_SKIP() << "the kept pictures are for the Fusion style";
  }
  const std::vector<Look> looks = {
      {"no range", Qt::Vertical, {15, 300}, 0, 10, 0, true, false},
      {"long listing, top", Qt::Vertical, {15, 400}, 900, 30, 0, true, false},
      {"long listing, middle", Qt::Vertical, {15, 400}, 900, 30, 450, true, false},
      {"long listing, end", Qt::Vertical, {15, 400}, 900, 30, 900, true, false},
      {"short listing", Qt::Vertical, {15, 250}, 4, 30, 2, true, false},
      {"short listing, dark", Qt::Vertical, {15, 250}, 4, 30, 4, true, true},
      {"long listing, dark", Qt::Vertical, {15, 400}, 900, 30, 450, true, true},
      {"disabled", Qt::Vertical, {15, 400}, 900, 30, 300, false, false},
      {"disabled, dark", Qt::Vertical, {15, 400}, 900, 30, 300, false, true},
      {"small", Qt::Vertical, {15, 40}, 100, 10, 50, true, false},
      {"across", Qt::Horizontal, {480, 15}, 200, 60, 120, true, false},
      {"across, dark, end", Qt::Horizontal, {300, 15}, 200, 60, 200, true, true},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    QScrollBar plain;
    QScrollBar kept;
    auto* picture = new ScrollBarPicture(kept);
    Apply(look, plain);
    Apply(look, kept);
    for (const qreal ratio : {1.0, 2.0}) {
      for (const QImage::Format format :
           {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", format " << format);
        const QImage qt = Painted(plain, format, ratio, qRgb(0xff, 0x00, 0xff));
        // The bar hides what lies under it: the picture may stand for it anywhere.
        EXPECT_TRUE(qt == Painted(plain, format, ratio, qRgb(0x00, 0x80, 0x00)));
        const int before = picture->PaintsFromPicture();
        EXPECT_TRUE(qt == Painted(kept, format, ratio, qRgb(0xff, 0x00, 0xff)));
        // Again from the kept picture, over another background.
        EXPECT_TRUE(qt == Painted(kept, format, ratio, qRgb(0x00, 0x80, 0x00)));
        // Elsewhere on the device a gradient can take another shade: a picture of its own.
        const QPoint elsewhere(4, 2);
        EXPECT_TRUE(Painted(plain, format, ratio, qRgb(0, 0, 0), elsewhere) ==
                    Painted(kept, format, ratio, qRgb(0, 0, 0), elsewhere));
        // The first paint of each place is Qt's, and the picture is taken from it; at another
        // scale than the screen's Qt paints every time (the style draws at the bar's scale):
        // the test run at a scale factor of 2 tries the pictures at 2x.
        const bool onScreensScale = ratio == kept.devicePixelRatio();
        EXPECT_EQ(picture->PaintsFromPicture(), before + (onScreensScale ? 1 : 0));
      }
    }
    // A picture taken for each format and place at the screen's scale, two kept at a time.
    EXPECT_EQ(picture->PicturesDrawn(), 4);
  }
}

// The same mouse input over a plain bar and over one painted from pictures, in turn (there is
// one mouse): at each step, what the bar shows and its value.
struct Shown {
  QImage image;
  int value;
  bool fromPicture;
};
std::vector<Shown> UnderTheMouse(QScrollBar& bar, QWidget& around,
                                 const ScrollBarPicture* picture) {
  const QPoint slider(7, 400 * 300 / 930 + 20);
  const QPoint upArrow(7, 5);
  const QPoint groove(7, 390 - 20);
  const QPoint away(5, 5);
  const std::vector<std::function<void()>> steps = {
      [&] { QTest::mouseMove(&bar, slider); },
      [&] { QTest::mouseMove(&bar, upArrow); },
      [&] { QTest::mouseMove(&around, away); },
      [&] { QTest::mousePress(&bar, Qt::LeftButton, {}, slider); },
      [&] { QTest::mouseRelease(&bar, Qt::LeftButton, {}, slider); },
      [&] { QTest::mousePress(&bar, Qt::LeftButton, {}, upArrow); },
      [&] { QTest::mouseRelease(&bar, Qt::LeftButton, {}, upArrow); },
      [&] { QTest::mousePress(&bar, Qt::LeftButton, {}, groove); },
      [&] { QTest::mouseRelease(&bar, Qt::LeftButton, {}, groove); },
      [&] { QTest::mouseMove(&around, away); },
  };
  std::vector<Shown> shown;
  for (const auto& step : steps) {
    step();
    // The first paint in a new look is Qt's; the second comes from a picture when it may.
    QImage image = Painted(bar, QImage::Format_RGB32, bar.devicePixelRatio(), qRgb(0, 0, 0));
    const int before = picture != nullptr ? picture->PaintsFromPicture() : 0;
    EXPECT_TRUE(image == Painted(bar, QImage::Format_RGB32, bar.devicePixelRatio(), qRgb(0, 0, 0)));
    const bool fromPicture = picture != nullptr && picture->PaintsFromPicture() > before;
    shown.push_back({std::move(image), bar.value(), fromPicture});
  }
  return shown;
}

TEST(ScrollBarPictureTest, HoveredAndPressedPartsAreQtsOwnPaintAndThePictureComesBackAfter) {
  if (!IsFusion()) {
    GTEST_SKIP() << "the kept pictures are for the Fusion style";
  }
  const Look look{"long listing", Qt::Vertical, {15, 400}, 900, 30, 300, true, false};
  if (QGuiApplication::primaryScreen()->devicePixelRatio() != 1) {
    GTEST_SKIP() << "the offscreen screen's mouse is placed for a scale of 1";
  }
  // One window holds both (the offscreen screen gives the mouse to one window at a place).
  QWidget around;
  around.resize(120, 480);
  auto* plain = new QScrollBar(&around);
  auto* kept = new QScrollBar(&around);
  auto* picture = new ScrollBarPicture(*kept);
  for (QScrollBar* bar : {plain, kept}) {
    Apply(look, *bar);
  }
  plain->move(30, 40);
  kept->move(75, 40);
  around.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&around));
  const std::vector<Shown> qt = UnderTheMouse(*plain, around, nullptr);
  const std::vector<Shown> ours = UnderTheMouse(*kept, around, picture);
  ASSERT_EQ(ours.size(), qt.size());
  // Steps 2 and 9 leave the mouse away from the bar, and paint from a picture; the hovers and
  // the presses never do.
  for (std::size_t i = 0; i < qt.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ours[i].value, qt[i].value);
    EXPECT_TRUE(ours[i].image == qt[i].image);
    if (i == 2 || i == 9) {
      EXPECT_TRUE(ours[i].fromPicture);
    }
    if (i == 0 || i == 1 || i == 3 || i == 5 || i == 7) {
      EXPECT_FALSE(ours[i].fromPicture);
    }
  }
  // The arrow and the groove moved the bar.
  EXPECT_NE(qt.back().value, look.value);
}

// A listing on screen scrolled with the wheel, a click on the groove and a drag of the slider,
// beside a plain one given the same input: the same place in the text, the same cursor, and
// the same pixels on the screen.
TEST(ScrollBarPictureTest, AListingScrollsAndShowsItsBarAsAPlainOneDoes) {
  QString text;
  for (int line = 0; line < 300; ++line) {
    text += QStringLiteral("        MOVLW   0x%1    ; line %2\n").arg(line % 256, 2, 16).arg(line);
  }
  QPlainTextEdit plain(text);
  QPlainTextEdit kept(text);
  PaintScrollBarsFromPictures(kept);
  for (QPlainTextEdit* edit : {&plain, &kept}) {
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setReadOnly(true);
    edit->resize(260, 300);
    edit->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
  }
  auto* picture = kept.verticalScrollBar()->findChild<ScrollBarPicture*>();
  ASSERT_NE(picture, nullptr);
  auto onScreen = [](QPlainTextEdit& edit) {
    QScrollBar* bar = edit.verticalScrollBar();
    const QRect where(bar->mapTo(&edit, QPoint(0, 0)), bar->size());
    return edit.screen()
        ->grabWindow(edit.winId())
        .toImage()
        .copy(where)
        .convertToFormat(QImage::Format_RGB32);
  };
  auto wheel = [](QPlainTextEdit& edit) {
    const QPointF at(50, 50);
    QWheelEvent event(at, edit.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit.viewport(), &event);
  };
  auto click = [](QPlainTextEdit& edit) {
    QScrollBar* bar = edit.verticalScrollBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 30));
  };
  auto drag = [](QPlainTextEdit& edit) {
    QScrollBar* bar = edit.verticalScrollBar();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QPoint from =
        bar->style()
            ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
            .center();
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    QTest::mouseMove(bar, from + QPoint(0, 40));
    QTest::mouseMove(bar, from + QPoint(0, 70));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, from + QPoint(0, 70));
  };
  int value = 0;
  for (const auto& [name, act] :
       std::vector<std::pair<std::string, std::function<void(QPlainTextEdit&)>>>{
           {"wheel", wheel}, {"groove click", click}, {"slider drag", drag}}) {
    SCOPED_TRACE(name);
    act(plain);
    act(kept);
    QApplication::processEvents();
    EXPECT_EQ(kept.verticalScrollBar()->value(), plain.verticalScrollBar()->value());
    EXPECT_GT(kept.verticalScrollBar()->value(), value);
    value = kept.verticalScrollBar()->value();
    EXPECT_EQ(kept.textCursor().position(), plain.textCursor().position());
    EXPECT_EQ(kept.cursorForPosition(QPoint(2, 2)).blockNumber(),
              plain.cursorForPosition(QPoint(2, 2)).blockNumber());
    // The mouse has left the bar: the bar shows its new place from a picture.
    for (QPlainTextEdit* edit : {&plain, &kept}) {
      QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(-1, -1));
      QApplication::sendEvent(edit->verticalScrollBar(), &leave);
      edit->verticalScrollBar()->repaint();
    }
    const int before = picture->PaintsFromPicture();
    kept.verticalScrollBar()->repaint();
    if (IsFusion()) {
      EXPECT_EQ(picture->PaintsFromPicture(), before + 1);
    }
    EXPECT_TRUE(onScreen(kept) == onScreen(plain));
  }
}

}  // namespace
}  // namespace tw::ui
