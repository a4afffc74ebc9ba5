// How the main window looks and explains itself: tool tips, the step buttons' pictures.

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/qt/QStringPrinter.h"
#include "tests/ui/qt/WindowFixture.h"
#include "ui/qt/CustomWidgets.h"
#include "ui/qt/DesignColours.h"
#include "ui/qt/LinkBox.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/modHyperlink.h"

namespace tw::ui {
namespace {

class LookTest : public testing::WindowTest<> {
 protected:
  // A desktop theme's palette with the given window and text colours.
  static QPalette Themed(const QColor& window, const QColor& text, const QColor& base) {
    QPalette palette(window);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      palette.setColor(role, text);
    }
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Button, window);
    return palette;
  }

  // What each tinted text of the window is drawn in, and on what.
  struct Drawn {
    std::string widget;
    Tint tint;
    QColor text;
    QColor background;
  };
  std::vector<Drawn> TintedTexts() {
    std::vector<Drawn> drawn;
    for (const char* frame : {"frResult", "frInterrupt", "frFrequency", "frSearch"}) {
      auto* caption = Get<CaptionFrame>(frame);
      drawn.push_back({frame, Tint::Caption, caption->titleColor(),
                       caption->palette().color(QPalette::Window)});
    }
    auto* attention = Get<CaptionFrame>("frAttention");
    drawn.push_back({"frAttention", Tint::Attention, attention->titleColor(),
                     attention->palette().color(QPalette::Window)});
    for (const char* note : {"lblOff1", "lblOff2", "lblWDT", "lblAdjust"}) {
      const QPalette palette = Get(note)->palette();
      drawn.push_back({note, Tint::Warning, palette.color(QPalette::WindowText),
                       palette.color(QPalette::Window)});
    }
    auto* link = Get<LinkBox>("txtHyperlink");
    drawn.push_back({"link", Tint::Link, link->palette().color(QPalette::Text),
                     link->palette().color(QPalette::Base)});
    TrackLinkHover(*link, 1, 1);
    drawn.push_back({"link under the pointer", Tint::LinkHover,
                     link->palette().color(QPalette::Text), link->palette().color(QPalette::Base)});
    TrackLinkHover(*link, -1, -1);
    return drawn;
  }
};

// Sets the application's palette, as a change of desktop theme does, and puts it back.
class ThemeChange {
 public:
  explicit ThemeChange(const QPalette& palette) : before_(QApplication::palette()) {
    QApplication::setPalette(palette);
    // The widgets hear of it at the next turn of the event loop.
    QCoreApplication::processEvents();
  }
  ~ThemeChange() {
    QApplication::setPalette(before_);
    QCoreApplication::processEvents();
  }
  ThemeChange(const ThemeChange&) = delete;
  ThemeChange& operator=(const ThemeChange&) = delete;

 private:
  QPalette before_;
};

TEST_F(LookTest, TintsKeepTheirDesignOnALightPaletteAndReadOnADarkOne) {
  // A divider other than 1:1 shows its yellow highlight.
  form.cbPre.UserSelect(3);
  window->SyncWidgets();
  for (const Drawn& drawn : TintedTexts()) {
    EXPECT_EQ(drawn.text, Designed(drawn.tint)) << drawn.widget;
  }
  const QPalette themes[] = {
      Themed(QColor(0x35, 0x35, 0x35), Qt::white, QColor(0x2a, 0x2a, 0x2a)),  // Fusion's dark
      Themed(QColor(0x24, 0x24, 0x24), QColor(0xee, 0xee, 0xee), QColor(0x1e, 0x1e, 0x1e)),
      Themed(QColor(0x50, 0x50, 0x58), QColor(0xf0, 0xf0, 0xf0), QColor(0x40, 0x40, 0x48)),
      Themed(Qt::black, Qt::white, Qt::black),
  };
  for (const QPalette& theme : themes) {
    const ThemeChange change(theme);
    const std::string on = theme.color(QPalette::Window).name().toStdString();
    for (const Drawn& drawn : TintedTexts()) {
      EXPECT_GE(ContrastRatio(drawn.text, drawn.background), 4.5) << drawn.widget << " on " << on;
      // The same hue, lighter where the designed colour does not read.
      const QColor designed = Designed(drawn.tint);
      EXPECT_NEAR(drawn.text.hslHue(), designed.hslHue(), 3) << drawn.widget << " on " << on;
      EXPECT_GE(drawn.text.lightness(), designed.lightness()) << drawn.widget << " on " << on;
      if (drawn.tint == Tint::Caption) {
        EXPECT_GT(drawn.text.lightness(), designed.lightness() + 60) << drawn.widget;
      }
    }
    // The highlight keeps its dark text.
    for (const char* divider : {"txtPreBits", "cbPre"}) {
      const QPalette palette = Get(divider)->palette();
      EXPECT_EQ(palette.color(QPalette::Base), kHighlightYellow) << divider;
      EXPECT_EQ(palette.color(QPalette::Text), kTextOnHighlight) << divider;
      EXPECT_EQ(palette.color(QPalette::ButtonText), kTextOnHighlight) << divider;
    }
  }
  // Back on the light palette, the designed colours return.
  for (const Drawn& drawn : TintedTexts()) {
    EXPECT_EQ(drawn.text, Designed(drawn.tint)) << drawn.widget;
  }
}

TEST_F(LookTest, ControlsWithoutADesignedToolTipSayWhatTheyDoAndTheOthersKeepTheirs) {
  // One sentence each for the controls that came without a tool tip.
  for (const char* name : {"chkUseScaler", "chkTMR0", "chkPR2", "slTimeout", "txtTimeout",
                           "txtOverhead", "frSearch"}) {
    const QString tip = Get(name)->toolTip();
    EXPECT_TRUE(tip.endsWith('.')) << name << ": " << tip.toStdString();
    EXPECT_EQ(tip.count(". "), 0) << name;
    EXPECT_GT(tip.size(), 30) << name;
  }
  EXPECT_TRUE(Get("chkUseScaler")->toolTip().contains("SEARCH"));
  // The designed ones stay word for word.
  const struct {
    const char* widget;
    const char* tip;
  } designed[] = {
      {"chkFosc", "disable/enable Fosc/4"},
      {"txtFreq", "Only numbers from 0 to 64000000"},
      {"txtSearchInt", "Only valid numbers"},
      {"txtSearchFreq", "Only valid numbers"},
      {"btnSearchInt", "Click here for change measure unit"},
      {"btnSearchHertz", "Click here for change measure unit"},
      {"cbPre", "Select Prescaler"},
      {"frMode", "In PIC18 Series you can use the Timer0 in both modes"},
  };
  for (const auto& row : designed) {
    EXPECT_EQ(Get(row.widget)->toolTip(), row.tip) << row.widget;
  }
}

TEST_F(LookTest, StepButtonsShowOurArrowsSharpAtEveryScale) {
  for (const char* name : {"cmdL", "cmdR"}) {
    auto* button = Get<QPushButton>(name);
    const QIcon icon = button->icon();
    ASSERT_FALSE(icon.isNull()) << name;
    for (const qreal scale : {1.0, 2.0}) {
      const QPixmap pixmap = icon.pixmap(QSize(16, 16), scale);
      // Drawn at the device's own pixels, not scaled up from a small picture.
      EXPECT_EQ(pixmap.size(), QSize(16, 16) * scale) << name;
      const QImage image = pixmap.toImage();
      const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
      const QColor disc = image.pixelColor(image.width() / 2, image.height() / 8);
      EXPECT_EQ(middle, QColor(Qt::white)) << name << " at " << scale;
      EXPECT_GT(disc.green(), disc.red() + 60) << name << " at " << scale;
    }
    // Disabled, the picture turns grey.
    const QImage grey = icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage();
    const QColor disc = grey.pixelColor(8, 2);
    EXPECT_EQ(disc.red(), disc.green()) << name;
    EXPECT_LT(disc.alpha(), 200) << name;
  }
  // The left arrow points left: its white reaches further left than right of the centre.
  const QImage left = Get<QPushButton>("cmdL")->icon().pixmap(QSize(32, 32), 1.0).toImage();
  EXPECT_EQ(left.pixelColor(9, 16), QColor(Qt::white));
  EXPECT_NE(left.pixelColor(23, 16), QColor(Qt::white));
}

TEST_F(LookTest, AnEnlargedWindowKeepsValuesWithTheirCaptionsAndUnitsAndGivesTheRoomToTheListing) {
  // Each value, with its unit and its caption, as the window shows them.
  const char* const groups[][3] = {
      {"lblClockFreq", "LabelHz2", "Label4"},
      {"lblFreq", "LabelHz", "lblFrequency"},
      {"lblCycle", "LabelCycle", "lblInstruction"},
      {"lblInterrupt", "btnInterrupt", "frInterrupt"},
      {"lblHz", "btnHertz", "frFrequency"},
      {"lblMin", "lblMinTxt", "FrMinMax"},
      {"lblMaxFreq", "lblMaxTxtFreq", "FrMinMax"},
      {"txtSearchInt", "btnSearchInt", "frSearch"},
      {"lblToInterrupt", "lblTicks2Int", "frPreload"},
  };
  const auto placesOf = [this, &groups] {
    std::vector<QRect> places;
    for (const auto& group : groups) {
      const QPoint origin = Get(group[0])->mapTo(window.get(), QPoint());
      for (const char* name : group) {
        QWidget* widget = Get(name);
        places.push_back(QRect(widget->mapTo(window.get(), QPoint()) - origin, widget->size()));
      }
    }
    return places;
  };
  // The window as it opens on a screen with room for it.
  window->resize(1000, 700);
  QTest::qWait(20);
  const std::vector<QRect> opened = placesOf();
  auto* listing = Get("txtTimer(0)");
  const int listingOpened = listing->height();
  const int heightOpened = window->height();

  window->resize(1700, 1050);
  QTest::qWait(20);
  window->SyncWidgets();
  EXPECT_EQ(placesOf(), opened);
  EXPECT_GE(listing->width(), 1700 - 20);
  EXPECT_EQ(listing->height(), listingOpened + 1050 - heightOpened);
  // The bands lie in the middle, the same room on either side.
  const int left = Get("frInput")->mapTo(window.get(), QPoint()).x();
  QWidget* exit = Get("cmdExit");
  const int right = window->width() - exit->mapTo(window.get(), QPoint(exit->width(), 0)).x();
  EXPECT_GT(left, 300);
  EXPECT_NEAR(left, right, 12);
}

TEST_F(LookTest, WhatARepaintLeavesOnTheScreenIsTheWholeWindowDrawnAnew) {
  // Each step changes captions, values, widths or the listing in view; only the parts that
  // change are repainted, and the screen must show what drawing the whole window gives.
  const char* const steps[] = {"opTmr(1)", "opTmr(0)",    "opTmr(2)",     "opFreq(16)",
                               "chkFosc",  "opTmr(1)",    "cmdResetData", "opPIC18",
                               "opTmr(3)", "cmdResetData"};
  for (const char* step : steps) {
    SCOPED_TRACE(step);
    Get<QAbstractButton>(step)->click();
    window->SyncWidgets();
    // A slow build (sanitizers, a busy machine) lays out and repaints a little later than a
    // fixed pause; a part that the repaint leaves out stays wrong however long it waits.
    QImage shown;
    QImage drawn;
    const bool same = QTest::qWaitFor(
        [&] {
          shown = window->screen()
                      ->grabWindow(window->winId())
                      .toImage()
                      .convertToFormat(QImage::Format_RGB32);
          drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
          return shown == drawn;
        },
        1000);
    ASSERT_EQ(shown.size(), drawn.size());
    EXPECT_TRUE(same);
  }
}

TEST_F(LookTest, SliderTicksLookTheSameHoweverOftenAStateIsPainted) {
  for (const char* name : {"sl1", "slTimeout"}) {
    SCOPED_TRACE(name);
    QWidget* slider = Get(name);
    // A state painted for the first time, then again, as the style's own pictures are kept.
    QPixmapCache::clear();
    const QImage first = slider->grab().toImage();
    const QImage again = slider->grab().toImage();
    EXPECT_EQ(first, again);
  }
}

// Answers OK and notes whether the window showed the closer setting while the message was open.
class WatchingMessageBox : public MessageBoxService {
 public:
  MessageAnswer Show(std::string_view text, MessageIcon, MessageButtons,
                     std::string_view) override {
    texts.emplace_back(text);
    if (watch) {
      watch();
    }
    return MessageAnswer::Ok;
  }
  std::vector<std::string> texts;
  std::function<void()> watch;
};

class CloserHintTest : public testing::WindowTest<WatchingMessageBox> {};

TEST_F(CloserHintTest, AfterTheMessageOfAnInexactSearchTheWindowOffersTheCloserRow) {
  auto* line = Get<QLabel>("lblCloser");
  auto* apply = Get<QPushButton>("cmdApplyCloser");
  EXPECT_FALSE(line->isVisible());
  EXPECT_FALSE(apply->isVisible());
  bool shownDuringMessage = true;
  messages.watch = [&] {
    window->SyncWidgets();
    shownDuringMessage = line->isVisible();
  };
  QTest::keyClicks(Get("txtSearchFreq"), "1000");
  QTest::mouseClick(Get("cmdSearch"), Qt::LeftButton);
  window->SyncWidgets();
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_FALSE(shownDuringMessage);
  EXPECT_TRUE(line->isVisible());
  EXPECT_TRUE(apply->isVisible());
  EXPECT_EQ(line->text(), "An exact setting exists: prescaler 1:16, preload 6");
  // One line under the search boxes, inside the window and the frame.
  QWidget* frame = Get("frSearch");
  EXPECT_TRUE(frame->isAncestorOf(line));
  EXPECT_GE(line->y(), Get("txtSearchFreq")->mapTo(frame, QPoint()).y());
  EXPECT_LE(line->mapTo(window.get(), QPoint(line->width(), 0)).x(), window->width());

  QTest::mouseClick(apply, Qt::LeftButton);
  window->SyncWidgets();
  EXPECT_EQ(Get<QLabel>("lblHz")->text(), "1,000.00");
  EXPECT_EQ(messages.texts.size(), 1u);
  EXPECT_FALSE(line->isVisible());
  EXPECT_FALSE(apply->isVisible());
}

}  // namespace
}  // namespace tw::ui
