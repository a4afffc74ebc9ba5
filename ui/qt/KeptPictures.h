#pragma once

// Radio buttons, check boxes, a tab bar and the listings that repaint from a picture they keep.
// Fusion draws a radio button's round indicator with antialiased paths and lays its label out anew
// at every paint, and a change of the window's layout repaints many buttons that look exactly as
// before (a bold preset moving back shifts every frame right of it by a pixel, and back).
//
// A widget keeps the pixels of its last two paints: what lay under it on the paint device
// before it was drawn, and what it left there. Painting blends each pixel of the device with
// the widget's drawing alone, so when the look is the same (everything the style is given, the
// painter's set-up and the place on the device) and the pixels under the widget are the same
// as under a kept picture, the pixels Qt would leave are the kept ones, and they are copied
// over. Anything else is painted as Qt paints it and kept: a device that is not a raster image,
// a painter that is scaled unevenly, moved by part of a pixel or inherits a clip, an opacity or
// another composition, and a style sheet.

#include <QByteArray>
#include <QCheckBox>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <array>
#include <functional>
#include <optional>

namespace tw::ui {

class KeptPictures {
 public:
  // Paints `widget` as `draw` paints it (on a painter of its own), from a kept picture when one
  // of exactly this look over exactly these pixels is kept. `content` holds what the widget's
  // pixels depend on beyond what every widget's do (palette, font, style, scale, place).
  void Paint(QWidget& widget, QByteArray content, const std::function<void()>& draw);

  // How many paints were copied from a kept picture, and how many drawn.
  int Copied() const { return copied_; }
  int Drawn() const { return drawn_; }

 private:
  // Everything the pixels of a paint depend on besides the pixels under it.
  struct Look {
    QByteArray content;
    qint64 palette = 0;
    QPalette::ColorGroup group{};
    Qt::LayoutDirection direction{};
    QFont font;
    int dpi = 0;
    const QStyle* style = nullptr;
    QPainter::RenderHints hints;
    qreal scale = 0;
    QRect area;  // on the device, in its pixels
    QImage::Format format{};

    bool operator==(const Look& other) const;
  };
  struct Kept {
    Look look;
    QImage under;     // the device's pixels of `look.area` before the widget was drawn
    QImage picture;   // and after
    QRegion painted;  // where `under` and `picture` hold them
    // Instead of `under`, which is then null: the one value of every pixel under the widget (a
    // widget over a plain background), for a device of 32-bit pixels.
    std::optional<quint32> underAll;
  };

  static bool SameUnder(const QImage& device, const Kept& kept, const QRegion& region);
  // The one value of the pixels of `region` of `device`, if they have one and are of 32 bits.
  static std::optional<quint32> OneValue(const QImage& device, const QRegion& region);
  // Keeps the device's pixels of `region` as what lies under the widget in `kept`.
  static void KeepUnder(const QImage& device, Kept& kept, const QRegion& region);
  // Copies the pixels of `region` (device pixels) from `from`, whose first pixel lies at
  // `fromOrigin`, to the rows at `to`, whose first pixel lies at `toOrigin`.
  static void CopyRows(const QImage& from, QPoint fromOrigin, uchar* to, qsizetype toStride,
                       QPoint toOrigin, const QRegion& region);
  static void CopyOut(const QImage& device, QImage& kept, QPoint origin, const QRegion& region);

  std::array<Kept, 2> kept_;
  std::size_t last_ = 0;
  int copied_ = 0;
  int drawn_ = 0;
};

class KeptRadioButton : public QRadioButton {
  Q_OBJECT

 public:
  using QRadioButton::QRadioButton;
  const KeptPictures& Pictures() const { return pictures_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  KeptPictures pictures_;
};

class KeptCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  using QCheckBox::QCheckBox;
  const KeptPictures& Pictures() const { return pictures_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  KeptPictures pictures_;
};

// A tab bar that repaints from kept pictures as the buttons do: Fusion draws each tab's shape
// with gradients and antialiased paths and lays its text out anew at every paint, and the
// listing's tabs go back and forth between two looks as the user goes from one timer to another.
// A bar whose tabs the user can drag is painted as Qt paints it.
class KeptTabBar : public QTabBar {
  Q_OBJECT

 public:
  using QTabBar::QTabBar;
  const KeptPictures& Pictures() const { return pictures_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // What the bar's paint depends on: each tab as the style is given it, and the bar's own
  // settings.
  QByteArray Content() const;

  KeptPictures pictures_;
};

// A listing that repaints its text from kept pictures as the buttons do: each timer has its
// own listing, which comes back into view as the user goes back to its timer, and "Reset
// values" gives a listing back the text it showed before. Its text, the place scrolled to, the
// selection and its settings make its look. While it has the focus (its text cursor blinks),
// and with an empty text (a placeholder) or extra selections, it is painted as Qt paints it.
class KeptListing : public QPlainTextEdit {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;
  const KeptPictures& Pictures() const { return pictures_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QByteArray Content() const;

  KeptPictures pictures_;
};

}  // namespace tw::ui
