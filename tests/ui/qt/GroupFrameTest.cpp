// The group boxes' frames drawn by the window itself leave the pixels the style's own drawing
// leaves.

#include <QApplication>
#include <QColor>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "ui/qt/CustomWidgets.h"
#include "ui/qt/GroupFrame.h"

namespace tw::ui {
namespace {

bool Fusion() {
  return QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

// One way of painting: the device pixel ratio, where the frame lies, what is cut away, on what.
struct Painting {
  qreal scale;
  QPoint offset;
  std::optional<QRegion> clip;
  QColor background;
  QImage::Format format;
  QPainter::RenderHints hints;
};

QImage Paint(const Painting& how, const QSize& size, const std::function<void(QPainter&)>& draw) {
  const QSize pixels = ((QSizeF(size) + QSizeF(16, 16)) * how.scale).toSize();
  QImage image(pixels, how.format);
  image.setDevicePixelRatio(how.scale);
  image.fill(how.background);
  QPainter painter(&image);
  painter.setRenderHints(how.hints, true);
  painter.translate(how.offset);
  if (how.clip) {
    painter.setClipRegion(*how.clip);
  }
  draw(painter);
  return image;
}

TEST(GroupFrameTest, DrawsEachFrameAsTheStyleDoesAtEverySizeScaleAndCut) {
  if (!Fusion()) {
    GTEST_SKIP() << "the frame is drawn apart from the style only under Fusion";
  }
  PreloadFrameStylePicture();
  QGroupBox titled(QStringLiteral("Timer"));
  QGroupBox untitled;
  const std::vector<int> lengths = {0, 1, 5, 6, 7, 11, 12, 13, 17, 24, 25, 40, 97, 203};
  const std::array<QColor, 4> backgrounds = {QColor(0xef, 0xef, 0xef), QColor(0x35, 0x35, 0x35),
                                             QColor(Qt::white), QColor(0x12, 0x9a, 0xc7)};
  const std::array<QPoint, 3> offsets = {QPoint(0, 0), QPoint(3, 5), QPoint(8, 1)};
  const QPainter::RenderHints widgetHints = QPainter::SmoothPixmapTransform;
  const std::array<QPainter::RenderHints, 4> hints = {
      widgetHints,
      widgetHints | QPainter::Antialiasing | QPainter::TextAntialiasing,
      {},
      QPainter::Antialiasing};
  int drawnHere = 0;
  int cases = 0;
  for (const qreal scale : {1.0, 1.5, 2.0}) {
    for (QGroupBox* box : {&titled, &untitled}) {
      for (const int width : lengths) {
        for (const int height : lengths) {
          const int n = cases++;
          const QSize size(width, height + (box == &titled ? 18 : 4));
          std::optional<QRegion> clip;
          switch (n % 4) {
            case 1:  // through the frame's rim and inside
              clip = QRegion(0, 0, width / 2 + 3, size.height() * 2 / 3 + 1);
              break;
            case 2:  // two parts, one of them a sliver across the bottom
              clip = QRegion(2, 1, width, 4) + QRegion(0, size.height() - 7, width + 8, 5);
              break;
            case 3:  // the inside alone
              clip = QRegion(7, size.height() / 2, std::max(width - 14, 1), 9);
              break;
            default:
              break;
          }
          const Painting how{
              scale,
              offsets[n % offsets.size()],
              clip,
              backgrounds[(n / 4) % backgrounds.size()],
              n % 3 == 0 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied,
              hints[(n / 2) % hints.size()]};
          SCOPED_TRACE(testing::Message()
                       << "scale " << scale << ", " << width << "x" << size.height()
                       << (box == &titled ? " titled" : "") << ", case " << n);
          QStyleOptionFrame frame;
          frame.initFrom(box);
          frame.rect = QRect(QPoint(), size);
          const QImage style = Paint(how, size, [&](QPainter& painter) {
            box->style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, box);
          });
          bool here = false;
          const QImage own = Paint(how, size, [&](QPainter& painter) {
            here = DrawGroupBoxFrame(painter, frame, *box,
                                     how.clip.value_or(QRegion(-20, -20, 400, 400)));
          });
          ASSERT_EQ(own.format(), style.format());
          EXPECT_TRUE(own == style);
          // The painter of a widget draws the frame here, at each scale.
          if (how.hints == widgetHints) {
            EXPECT_TRUE(here);
          }
          drawnHere += here ? 1 : 0;
        }
      }
    }
  }
  EXPECT_GT(drawnHere, cases / 3);
}

// The whole frame with its caption, and each part of it repainted alone, leaves the pixels of an
// ordinary group box of the same caption, size and colours: plain, tinted (the group box's window
// text in the tint, its contents in the ordinary colour), disabled, on a dark palette, cut off by
// a narrow frame, with a shortcut mark (drawn by the style), and after captions that came and went
// (drawn from the layouts kept for them).
TEST(GroupFrameTest, ACaptionFrameRepaintedWholeOrInPartsShowsWhatAGroupBoxShows) {
  struct Case {
    const char* name;
    QString caption;
    QSize size;
    bool tinted;
    bool disabled;
    bool dark;
    std::vector<QString> before;
  };
  const QSize usual(173, 91);
  const std::vector<QString> none;
  const std::vector<Case> cases = {
      {"plain", QStringLiteral("Prescaler"), usual, false, false, false, none},
      {"tinted", QStringLiteral("Interrupt Period"), usual, true, false, false, none},
      {"disabled", QStringLiteral("Postscaler"), usual, false, true, false, none},
      {"tinted, dark", QStringLiteral("Result"), usual, true, false, true, none},
      {"cut off", QStringLiteral("Search Interrupt/Frequency Configuration"), QSize(90, 60), false,
       false, false, none},
      {"shortcut mark", QStringLiteral("TMR0 &Preload"), usual, false, false, false, none},
      {"after others",
       QStringLiteral("TMR1 Preload"),
       usual,
       true,
       false,
       false,
       {QStringLiteral("TMR0 Preload"), QStringLiteral("TMR1 Preload"),
        QStringLiteral("TMR2 PR2")}},
  };
  for (const Case& test : cases) {
    CaptionFrame own;
    QGroupBox plain;
    QPalette palette = QApplication::palette();
    if (test.dark) {
      palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
      palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    }
    if (test.tinted) {
      own.setTitleTint(Tint::Caption);
    }
    for (QGroupBox* box : {static_cast<QGroupBox*>(&own), &plain}) {
      box->setPalette(palette);
      auto* inside = new QVBoxLayout(box);
      auto* label = new QLabel(QStringLiteral("1:256"));
      // The contents keep the ordinary text colour in both.
      QPalette contents = palette;
      for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        contents.setColor(group, QPalette::WindowText, palette.color(group, QPalette::WindowText));
      }
      label->setPalette(contents);
      inside->addWidget(label);
      box->setEnabled(!test.disabled);
      box->resize(test.size);
    }
    // A frame shown once with each earlier caption keeps their layouts.
    own.show();
    for (const QString& earlier : test.before) {
      own.setCaption(earlier);
      QImage scratch(test.size, QImage::Format_ARGB32_Premultiplied);
      own.render(&scratch);
    }
    own.setCaption(test.caption);
    plain.setTitle(test.caption);
    if (test.tinted) {
      QPalette tinted = palette;
      tinted.setColor(QPalette::WindowText, own.titleColor());
      plain.setPalette(tinted);
    }
    const int width = test.size.width();
    const int height = test.size.height();
    const std::vector<QRegion> repainted = {
        QRegion(0, 0, width, height),                              // whole
        QRegion(0, 0, width, 16),                                  // the caption's lines
        QRegion(0, 30, width, height - 30),                        // below the caption
        QRegion(20, 5, 40, 50) + QRegion(width - 23, 40, 23, 20),  // across both
    };
    for (const qreal scale : {1.0, 1.5, 2.0}) {
      for (std::size_t i = 0; i < repainted.size(); ++i) {
        SCOPED_TRACE(testing::Message() << test.name << ", scale " << scale << ", region " << i);
        std::array<QImage, 2> shown;
        for (int which = 0; which < 2; ++which) {
          QGroupBox* box = which == 0 ? static_cast<QGroupBox*>(&own) : &plain;
          QImage image((QSizeF(test.size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
          image.setDevicePixelRatio(scale);
          image.fill(palette.color(QPalette::Window));
          box->render(&image, QPoint(), repainted[i], QWidget::DrawChildren);
          shown[which] = image;
        }
        EXPECT_TRUE(shown[0] == shown[1]);
      }
    }
  }
}

}  // namespace
}  // namespace tw::ui
