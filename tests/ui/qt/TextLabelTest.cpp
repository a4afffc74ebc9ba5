// A label that draws its text from a kept layout paints the pixels a plain QLabel paints.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QString>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "ui/qt/CustomWidgets.h"
#include "ui/qt/TextLabel.h"

namespace tw::ui {
namespace {

// The label painted over a background, as a window paints it: the label fills nothing itself.
QImage Painted(QLabel& label, const QColor& background, qreal pixelRatio) {
  QImage image(label.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(pixelRatio);
  image.fill(background);
  label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// What a label is set to, applied alike to both labels.
struct Look {
  QFont font;
  QSize size;
  Qt::Alignment alignment;
  bool wordWrap = false;
  bool enabled = true;
  int margin = 0;
  int indent = -1;
  int frame = QFrame::NoFrame;
};

void Apply(const Look& look, QLabel& label) {
  label.setTextFormat(Qt::PlainText);
  label.setFont(look.font);
  label.setAlignment(look.alignment);
  label.setWordWrap(look.wordWrap);
  label.setEnabled(look.enabled);
  label.setMargin(look.margin);
  label.setIndent(look.indent);
  label.setFrameStyle(look.frame);
  label.resize(look.size);
}

TEST(TextLabelTest, PaintsThePixelsOfAPlainLabelForEveryTextAlignmentFontAndScale) {
  const QString micro = QString::fromUtf8("\xc2\xb5s");
  const std::vector<QString> texts = {
      QStringLiteral(" "),
      QStringLiteral("   "),
      QStringLiteral("1,000.00"),
      micro,
      QStringLiteral("  leading and trailing  "),
      QStringLiteral("a\ttab\tor two"),
      QStringLiteral("two\nlines"),
      QStringLiteral("first\r\nsecond\n\nfourth line, longer than the others"),
      QStringLiteral("65,536 cycles to the interrupt, and a note long enough to be wrapped "
                     "over several lines of a narrow label"),
      QStringLiteral("Averyveryverylongwordwithoutanyroomtobreakit"),
      QStringLiteral("& an ampersand && two"),
      QStringLiteral("Timer1 (16-bit) at 4 MHz: 0.000262144 s"),
  };
  const std::vector<Qt::Alignment> alignments = {
      Qt::AlignLeft | Qt::AlignVCenter,    Qt::AlignRight | Qt::AlignVCenter,
      Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignTop,
      Qt::AlignRight | Qt::AlignBottom,    Qt::AlignCenter,
      Qt::AlignHCenter | Qt::AlignTop,     Qt::AlignLeft | Qt::AlignBottom,
      Qt::AlignJustify | Qt::AlignTop,
  };
  QFont bold;
  bold.setBold(true);
  QFont value(QStringLiteral("Nimbus Sans"));
  value.setPointSizeF(14.25);
  value.setBold(true);
  QFont small;
  small.setPointSizeF(9);
  // The window's sizes: 8.25, 6.75 and 11.25 points lie between whole pixels.
  std::vector<QFont> fonts = {QFont(), bold, value, small};
  for (const qreal points : {8.25, 6.75, 11.25, 14.25}) {
    QFont window;
    window.setPointSizeF(points);
    fonts.push_back(window);
  }
  const std::vector<QSize> sizes = {{160, 40}, {44, 12}, {120, 90}, {300, 22}};
  const std::vector<QColor> backgrounds = {QColor(0xef, 0xef, 0xef), QColor(0x30, 0x30, 0x30),
                                           QColor(0xff, 0xff, 0xc0)};

  int index = 0;
  for (const QString& text : texts) {
    for (const Qt::Alignment alignment : alignments) {
      for (const bool wrap : {false, true}) {
        // The other settings spread over the cases rather than multiplied with them.
        Look look;
        look.font = fonts[static_cast<std::size_t>(index) % fonts.size()];
        look.size = sizes[static_cast<std::size_t>(index / 2) % sizes.size()];
        look.alignment = alignment;
        look.wordWrap = wrap;
        look.enabled = index % 5 != 3;
        look.margin = index % 7 == 2 ? 3 : 0;
        look.indent = index % 6 == 1 ? 5 : -1;
        look.frame = index % 8 == 5 ? QFrame::Box | QFrame::Plain : QFrame::NoFrame;
        const QColor background = backgrounds[static_cast<std::size_t>(index) % 3];
        const qreal ratio = index % 3 == 1 ? 2 : 1;
        SCOPED_TRACE(testing::Message()
                     << "case " << index << ": \"" << text.toStdString() << "\" alignment "
                     << alignment << " wrap " << wrap << " ratio " << ratio);
        ++index;

        QLabel plain;
        TextLabel kept;
        for (QLabel* label : {&plain, static_cast<QLabel*>(&kept)}) {
          Apply(look, *label);
          label->setText(text);
        }
        const QImage expected = Painted(plain, background, ratio);
        EXPECT_TRUE(Painted(kept, background, ratio) == expected);
        // Drawn again from the layout it keeps.
        EXPECT_TRUE(Painted(kept, background, ratio) == expected);
      }
    }
  }
}

// The kept layouts follow every change a label sees between two paints.
TEST(TextLabelTest, FollowsTheLabelThroughChangesOfTextFontSizeAndState) {
  const std::vector<std::function<void(QLabel&)>> changes = {
      [](QLabel& l) { l.setText(QStringLiteral("1,234.56")); },
      [](QLabel& l) { l.setText(QStringLiteral("65,536")); },
      [](QLabel& l) { l.setText(QStringLiteral("1,234.56")); },
      [](QLabel& l) { l.setAlignment(Qt::AlignRight | Qt::AlignVCenter); },
      [](QLabel& l) { l.resize(70, 30); },
      [](QLabel& l) {
        QFont bold = l.font();
        bold.setBold(true);
        l.setFont(bold);
      },
      [](QLabel& l) { l.setEnabled(false); },
      [](QLabel& l) { l.setText(QStringLiteral("a longer text that the label must wrap")); },
      [](QLabel& l) { l.setWordWrap(true); },
      [](QLabel& l) { l.resize(140, 50); },
      [](QLabel& l) { l.setEnabled(true); },
      [](QLabel& l) {
        QPalette red = l.palette();
        red.setColor(QPalette::WindowText, Qt::red);
        l.setPalette(red);
      },
      [](QLabel& l) { l.setForegroundRole(QPalette::Highlight); },
      [](QLabel& l) {
        QFont underlined = l.font();
        underlined.setUnderline(true);
        l.setFont(underlined);
      },
      // A label that takes the focus (a unit the user clicks) is drawn by Qt's text control,
      // a pixel higher here than the painter draws it.
      [](QLabel& l) {
        QFont window(QStringLiteral("Sans Serif"));
        window.setPointSizeF(8.25);
        l.setFont(window);
        l.setText(QStringLiteral("MHz"));
        l.setWordWrap(false);
        l.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l.resize(24, 22);
      },
      [](QLabel& l) {
        l.setFocusPolicy(Qt::StrongFocus);
        l.setText(QStringLiteral("kHz"));
      },
      [](QLabel& l) { l.setText(QStringLiteral("MHz")); },
      [](QLabel& l) {
        l.setFocusPolicy(Qt::NoFocus);
        l.setText(QStringLiteral("Hz"));
      },
      [](QLabel& l) { l.setTextFormat(Qt::RichText); },
      [](QLabel& l) { l.setText(QStringLiteral("<b>rich</b> text")); },
      [](QLabel& l) {
        l.setTextFormat(Qt::PlainText);
        l.setText(QStringLiteral("plain again"));
      },
      [](QLabel& l) { l.setText(QString()); },
      [](QLabel& l) { l.setText(QStringLiteral("1,234.56")); },
  };
  QLabel plain;
  MeasuredLabel kept;
  for (QLabel* label : {&plain, static_cast<QLabel*>(&kept)}) {
    label->setTextFormat(Qt::PlainText);
    label->resize(100, 24);
  }
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    changes[i](plain);
    changes[i](kept);
    EXPECT_TRUE(Painted(kept, Qt::white, 1) == Painted(plain, Qt::white, 1));
  }
}

}  // namespace
}  // namespace tw::ui
