#include "ui/qt/ScrollBarPicture.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <cmath>

#include "ui/qt/CustomWidgets.h"

namespace tw::ui {

namespace {

// The style option Qt's own paint of the bar starts from (QScrollBar::initStyleOption is
// protected; a pointer to it taken through a class derived from QScrollBar calls it on any bar).
class StyleOptionOf : public QScrollBar {
 public:
  static void Fill(const QScrollBar& bar, QStyleOptionSlider& option) {
    (bar.*(&StyleOptionOf::initStyleOption))(&option);
  }
};

bool IsWhole(qreal value) {
  return value == std::floor(value);
}

}  // namespace

ScrollBarPicture::ScrollBarPicture(QScrollBar& bar) : QObject(&bar), bar_(bar) {
  bar_.installEventFilter(this);
}

bool ScrollBarPicture::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &bar_) {
    return false;
  }
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      pressed_ = true;
      break;
    case QEvent::MouseButtonRelease:
      // The bar shows a pressed part until the last button goes up.
      pressed_ = static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
      break;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
      // The bar takes its hovered part from where the event lies; away from the bar, none.
      hovered_ = bar_.rect().contains(static_cast<QHoverEvent*>(event)->position().toPoint());
      break;
    case QEvent::Hide:
      // Hidden, the bar lets go of what was pressed.
      pressed_ = false;
      break;
    case QEvent::Paint:
      return Paint(*static_cast<QPaintEvent*>(event));
    default:
      break;
  }
  return false;
}

bool ScrollBarPicture::Paint(QPaintEvent& event) {
  // A pressed or hovered part is drawn from state Qt keeps to itself: Qt paints those.
  if (pressed_ || hovered_ || bar_.underMouse()) {
    return false;
  }
  const QStyle* style = bar_.style();
  if (!IsFusionStyle(style)) {
    return false;
  }
  Look look;
  QImage* target = nullptr;
  bool opaque = false;
  {
    QPainter painter(&bar_);
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image) {
      return false;
    }
    target = static_cast<QImage*>(device);
    const QImage::Format format = target->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) {
      return false;
    }
    // The picture is copied pixel for pixel: the bar must lie on whole device pixels, unturned.
    // The style draws at the scale of the widget it paints on, the bar, and the device at the
    // scale of the screen: the two must be one.
    const qreal ratio = target->devicePixelRatio();
    const QTransform transform = painter.deviceTransform();
    if (ratio != bar_.devicePixelRatio() || !IsWhole(ratio) ||
        transform.type() > QTransform::TxScale || transform.m11() != ratio ||
        transform.m22() != ratio || !IsWhole(transform.dx()) || !IsWhole(transform.dy())) {
      return false;
    }

    QStyleOptionSlider option;
    StyleOptionOf::Fill(bar_, option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    // Qt's raster engine fills gradients from the device coordinates: a bar drawn elsewhere on
    // the device can differ by a shade, so the place is part of the look.
    look.pixels = QRect(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()),
                        qRound(option.rect.width() * ratio), qRound(option.rect.height() * ratio));
    look.ratio = ratio;
    look.format = format;
    look.orientation = option.orientation;
    look.minimum = option.minimum;
    look.maximum = option.maximum;
    look.position = option.sliderPosition;
    look.value = option.sliderValue;
    look.singleStep = option.singleStep;
    look.pageStep = option.pageStep;
    look.upsideDown = option.upsideDown;
    look.state = static_cast<int>(option.state);
    look.direction = option.direction;
    look.palette = option.palette.cacheKey();
    look.style = style;
    look.font = bar_.font();
    look.hints = static_cast<int>(painter.renderHints());

    for (const Picture& kept : kept_) {
      if (kept.look == look) {
        if (kept.image.isNull()) {
          return false;
        }
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), kept.image);
        ++fromPicture_;
        return true;
      }
    }
    // Only a paint of the whole bar leaves a whole picture of it on the device.
    if (!(QRegion(option.rect) - event.region()).isEmpty() ||
        !target->rect().contains(look.pixels)) {
      return false;
    }
    opaque = IsOpaque(option, painter);
  }
  // Qt paints the bar; what it leaves on the device is the picture of this look, if the bar
  // covers what lies under it.
  static_cast<QObject&>(bar_).event(&event);
  Picture& picture = kept_[next_];
  next_ = (next_ + 1) % kKept;
  picture.look = look;
  picture.image = opaque ? target->copy(look.pixels) : QImage();
  picture.image.setDevicePixelRatio(look.ratio);
  ++drawn_;
  return true;
}

// Whether the style's paint of the bar leaves every pixel of it opaque: drawn with the widget
// painter's settings on a transparent picture.
bool ScrollBarPicture::IsOpaque(const QStyleOptionSlider& option,
                                const QPainter& widgetPainter) const {
  const qreal ratio = widgetPainter.device()->devicePixelRatio();
  QImage image(QSize(qRound(option.rect.width() * ratio), qRound(option.rect.height() * ratio)),
               QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) {
    return false;
  }
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHints(painter.renderHints(), false);
    painter.setRenderHints(widgetPainter.renderHints());
    painter.setFont(widgetPainter.font());
    painter.setPen(widgetPainter.pen());
    painter.setBrush(widgetPainter.brush());
    painter.setBrushOrigin(widgetPainter.brushOrigin());
    painter.setBackground(widgetPainter.background());
    painter.setBackgroundMode(widgetPainter.backgroundMode());
    painter.setLayoutDirection(widgetPainter.layoutDirection());
    bar_.style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar_);
  }
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(line[x]) != 255) {
        return false;
      }
    }
  }
  return true;
}

void PaintScrollBarsFromPictures(QAbstractScrollArea& area) {
  for (QScrollBar* bar : {area.verticalScrollBar(), area.horizontalScrollBar()}) {
    if (bar != nullptr &&
        bar->findChild<ScrollBarPicture*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
      new ScrollBarPicture(*bar);
    }
  }
}

}  // namespace tw::ui
