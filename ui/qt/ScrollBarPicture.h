#pragma once

// A scroll bar painted from a picture of itself. The Fusion style draws a scroll bar's groove
// and slider with gradients, and Qt's raster engine splits a gradient fill over more than a few
// dozen lines between the threads of its pool, the painting thread waiting for them: the
// listings' scroll bars are repainted at every change of the timer (its listing comes into view)
// and at every reset, each time looking the same as the last time. The picture is what Qt's own
// paint of the bar leaves on the screen, taken the first time the bar is painted whole in a
// look and copied back at the next paints in that look.

#include <QFont>
#include <QImage>
#include <QObject>
#include <QRect>
#include <array>

class QAbstractScrollArea;
class QPaintEvent;
class QPainter;
class QScrollBar;
class QStyle;
class QStyleOptionSlider;

namespace tw::ui {

// Watches one scroll bar and paints it in Qt's place whenever a kept picture is the same as
// Qt's paint: the style is Fusion, which draws the bar opaque over its whole rectangle and
// without animations, nothing is pressed on it, the mouse is not over it, and the painter maps
// the bar onto whole device pixels. Any other time Qt paints the bar itself. The bar itself
// stays Qt's: its connections, its mouse and keyboard handling and what it reports are
// untouched.
class ScrollBarPicture : public QObject {
  Q_OBJECT

 public:
  explicit ScrollBarPicture(QScrollBar& bar);

  bool eventFilter(QObject* watched, QEvent* event) override;

  // How many paints came from a kept picture, and how many pictures were drawn.
  int PaintsFromPicture() const { return fromPicture_; }
  int PicturesDrawn() const { return drawn_; }

 private:
  // Everything Qt's paint of the bar depends on.
  struct Look {
    QRect pixels;  // where the bar lies on the device, in device pixels
    qreal ratio = 0;
    QImage::Format format = QImage::Format_Invalid;
    int orientation = 0;
    int minimum = 0;
    int maximum = 0;
    int position = 0;
    int value = 0;
    int singleStep = 0;
    int pageStep = 0;
    bool upsideDown = false;
    int state = 0;
    int direction = 0;
    qint64 palette = 0;
    const QStyle* style = nullptr;
    QFont font;
    int hints = 0;

    bool operator==(const Look&) const = default;
  };
  struct Picture {
    Look look;
    QImage image;  // null: the bar is not opaque in this look, and Qt paints it
  };

  bool Paint(QPaintEvent& event);
  bool IsOpaque(const QStyleOptionSlider& option, const QPainter& widgetPainter) const;

  QScrollBar& bar_;
  static constexpr std::size_t kKept = 2;
  std::array<Picture, kKept> kept_{};
  std::size_t next_ = 0;
  bool pressed_ = false;
  bool hovered_ = false;
  int fromPicture_ = 0;
  int drawn_ = 0;
};

// Paints the area's two scroll bars from pictures (each bar takes a ScrollBarPicture as its
// child).
void PaintScrollBarsFromPictures(QAbstractScrollArea& area);

}  // namespace tw::ui
