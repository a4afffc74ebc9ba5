// How the main window looks and explains itself: tool tips, the step buttons' pictures.

#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/ui/qt/QStringPrinter.h"
#include "tests/ui/qt/WindowFixture.h"
#include "ui/qt/MainWindow.h"

namespace tw::ui {
namespace {

class LookTest : public testing::WindowTest<> {};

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

}  // namespace
}  // namespace tw::ui
