#include "ui/qt/CustomWidgets.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <algorithm>

#include "ui/qt/SvgPictures.h"

namespace tw::ui {

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setTextFormat(Qt::PlainText);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  event->accept();
  Q_EMIT clicked();
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!event->isAutoRepeat()) {
        Q_EMIT clicked();
      }
      // Accepted, so Enter on a unit label does not also reach the window's default button.
      event->accept();
      return;
    default:
      QLabel::keyPressEvent(event);
  }
}

void ClickLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) {
    return;
  }
  // A label draws no focus of its own; without this a keyboard user cannot see where it is.
  QStylePainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.backgroundColor = palette().color(QPalette::Window);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

TickedSlider::TickedSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setTickPosition(QSlider::TicksBelow);
}

void TickedSlider::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
  style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
  if (maximum() < minimum()) {
    return;
  }

  // The ticks where the style puts its own: under the handle's centre at each interval, the
  // end ones a pixel longer.
  const int length = style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
  const int tickSize = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &option, this);
  const int span = width() - length;
  const auto xOf = [&](int value) {
    return QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, option.upsideDown) +
           length / 2;
  };
  int interval = tickInterval();
  if (interval <= 0) {
    // Single steps, unless they would lie closer than three pixels.
    interval = xOf(minimum() + singleStep()) - xOf(minimum()) < 3 ? pageStep() : singleStep();
  }
  interval = std::max(interval, 1);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Mid));
  const int bottom = rect().bottom();
  for (long long v = minimum(); v <= maximum() + 1LL; v += interval) {
    if (v == maximum() + 1LL && interval == 1) {
      break;
    }
    const int at = static_cast<int>(std::min<long long>(v, maximum()));
    const int extra = at == minimum() || at == maximum() ? 1 : 2;
    painter.drawLine(xOf(at), bottom - extra, xOf(at), bottom - tickSize);
  }
}

RangeSlider::RangeSlider(QWidget* parent) : TickedSlider(parent) {}

void RangeSlider::setHighlightStart(int start) {
  if (highlightStart_ != start) {
    highlightStart_ = start;
    update();
  }
}

void RangeSlider::paintEvent(QPaintEvent* event) {
  TickedSlider::paintEvent(event);
  if (maximum() <= minimum()) {
    return;
  }
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect groove =
      style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  const QRect handle =
      style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  const int span = groove.width() - handle.width();
  const auto xOf = [&](int value) {
    return groove.x() + handle.width() / 2 +
           QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, option.upsideDown);
  };
  const int from = xOf(std::clamp(highlightStart_, minimum(), maximum()));
  const int to = xOf(maximum());
  QPainter painter(this);
  // The handle stays on top of the band.
  painter.setClipRegion(QRegion(rect()).subtracted(QRegion(handle)));
  QColor band =
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Highlight);
  painter.fillRect(
      QRect(QPoint(from, groove.center().y() - 2), QPoint(to, groove.center().y() + 2)), band);
}

CaptionFrame::CaptionFrame(QWidget* parent) : QGroupBox(parent) {}

void CaptionFrame::setTitleTint(Tint tint) {
  tint_ = tint;
  update();
}

QColor CaptionFrame::titleColor() const {
  return tint_ ? ShownTint(*tint_, palette()) : QColor();
}

void CaptionFrame::paintEvent(QPaintEvent* event) {
  if (!tint_) {
    QGroupBox::paintEvent(event);
    return;
  }
  const QColor colour = titleColor();
  QStylePainter painter(this);
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  // Styles differ in what they draw the caption with: some take the option's text colour,
  // others the window text of its palette. Only the option changes, so the frame's contents
  // keep the ordinary text colour.
  option.textColor = colour;
  option.palette.setColor(QPalette::WindowText, colour);
  painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

void SvgIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
  const qreal scale = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
  painter->drawPixmap(rect, QIcon(clone()).pixmap(rect.size(), scale, mode, state));
}

QPixmap SvgIcon::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  return scaledPixmap(size, mode, state, 1);
}

QPixmap SvgIcon::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/,
                              qreal scale) {
  // Before Qt 6.8 QIcon hands over the size already in device pixels, since then in
  // device-independent ones.
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  const QSize pixels = size;
#else
  const QSize pixels = (QSizeF(size) * scale).toSize();
#endif
  if (pixels.isEmpty()) {
    return {};
  }
  const bool disabled = mode == QIcon::Disabled;
  const QString cacheKey = QStringLiteral("tw-svg:%1:%2x%3:%4")
                               .arg(path_)
                               .arg(pixels.width())
                               .arg(pixels.height())
                               .arg(disabled ? 1 : 0);
  QPixmap pixmap;
  if (!QPixmapCache::find(cacheKey, &pixmap)) {
    QImage image = SvgPicture(path_, pixels);
    if (disabled) {
      image = image.convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
          const int grey = qGray(line[x]);
          line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
        }
      }
    }
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(cacheKey, pixmap);
  }
  pixmap.setDevicePixelRatio(scale);
  return pixmap;
}

}  // namespace tw::ui
