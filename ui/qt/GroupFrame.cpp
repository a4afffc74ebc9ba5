#include "ui/qt/GroupFrame.h"

#include <QColor>
#include <QGroupBox>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QRegion>
#include <QRgba64>
#include <QStyle>
#include <QTransform>
#include <QVarLengthArray>
#include <array>
#include <cmath>
#include <optional>

#include "ui/qt/CustomWidgets.h"

namespace tw::ui {

namespace {

// Fusion's rim of the picture and its gap above a frame without a caption.
constexpr int kRim = 6;
constexpr int kGapAbove = 3;
// The most lines of the device one fill of the frame's inside covers.
constexpr qreal kFillBand = 32;

// The one colour of the picture's inside, premultiplied as the picture holds it, when the inside
// is one colour and a fill with it gives the same premultiplied colour again; none otherwise.
// Worked out once for each picture.
std::optional<QColor> InsideColour(const QPixmap& picture) {
  struct Known {
    qint64 picture = 0;
    std::optional<QColor> colour;
  };
  static Known known;
  if (known.picture == picture.cacheKey()) {
    return known.colour;
  }
  known = {picture.cacheKey(), std::nullopt};
  const QImage image = picture.toImage();
  const QRect inside = image.rect().adjusted(kRim, kRim, -kRim, -kRim);
  if (image.format() != QImage::Format_ARGB32_Premultiplied || inside.isEmpty()) {
    return known.colour;
  }
  const QRgb first =
      reinterpret_cast<const QRgb*>(image.constScanLine(inside.top()))[inside.left()];
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (line[x] != first) {
        return known.colour;
      }
    }
  }
  // A fill premultiplies its colour at 16 bits a channel and takes the 8 bits of that.
  const QColor colour = QColor::fromRgba(qUnpremultiply(first));
  if (colour.rgba64().premultiplied().toArgb32() == first) {
    known.colour = colour;
  }
  return known.colour;
}

// The picture Fusion draws the frame from, where the style itself finds it; none when it is not
// there, and the style then loads it itself.
std::optional<QPixmap> FramePicture() {
  // The picture is built into Qt: its path, time and size, and so its key, stay as they are.
  static const QString key = FrameStylePictureCacheKey();
  QPixmap picture;
  if (!QPixmapCache::find(key, &picture) || picture.isNull() || picture.devicePixelRatio() != 1) {
    return std::nullopt;
  }
  return picture;
}

// Draws the frame as qDrawBorderPixmap draws the picture stretched into `target` with the same
// margins at both ends: the corners and the edges from the picture, in the same order and at the
// same places, then the inside filled. False, and nothing drawn, when the painter would not draw
// the picture's inside as that fill.
bool DrawFusionFrame(QPainter& painter, const QRect& target, const QPixmap& picture,
                     const QRegion& painted) {
  if (painter.paintEngine() == nullptr || painter.paintEngine()->type() != QPaintEngine::Raster ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
      painter.opacity() != 1.0 || !painter.testRenderHint(QPainter::SmoothPixmapTransform)) {
    return false;
  }
  const QTransform::TransformationType transform = painter.combinedTransform().type();
  const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
  // The picture is drawn without antialiasing under any transform, and with it under none.
  if (transform > QTransform::TxScale || (antialiased && transform == QTransform::TxNone)) {
    return false;
  }
  const std::optional<QColor> inside = InsideColour(picture);
  if (!inside) {
    return false;
  }

  const QRect source = picture.rect();
  const int sourceLeft = source.left() + kRim;
  const int sourceTop = source.top() + kRim;
  const int sourceRight = source.right() - kRim + 1;
  const int sourceBottom = source.bottom() - kRim + 1;
  const int sourceWidth = sourceRight - sourceLeft;
  const int sourceHeight = sourceBottom - sourceTop;
  const int targetLeft = target.left() + kRim;
  const int targetTop = target.top() + kRim;
  const int targetRight = target.right() - kRim + 1;
  const int targetBottom = target.bottom() - kRim + 1;
  const int targetWidth = targetRight - targetLeft;
  const int targetHeight = targetBottom - targetTop;
  // The columns' and rows' edges.
  const std::array<qreal, 4> xs{qreal(target.left()), qreal(targetLeft), qreal(targetRight),
                                qreal(target.left() + target.width())};
  const std::array<qreal, 4> ys{qreal(target.top()), qreal(targetTop), qreal(targetBottom),
                                qreal(target.top() + target.height())};
  const qreal dx = targetWidth;
  const qreal dy = targetHeight;

  std::array<QPainter::PixmapFragment, 8> pieces{};
  int count = 0;
  const auto add = [&](int column, int row, qreal left, qreal top, qreal width, qreal height,
                       qreal scaleX, qreal scaleY) {
    QPainter::PixmapFragment& piece = pieces[count++];
    piece.x = 0.5 * (xs[column + 1] + xs[column]);
    piece.y = 0.5 * (ys[row + 1] + ys[row]);
    piece.sourceLeft = left;
    piece.sourceTop = top;
    piece.width = width;
    piece.height = height;
    piece.scaleX = scaleX;
    piece.scaleY = scaleY;
    piece.rotation = 0;
    piece.opacity = 1;
  };
  const qreal rim = kRim;
  const qreal leftScale = (xs[1] - xs[0]) / rim;
  const qreal rightScale = (xs[3] - xs[2]) / rim;
  const qreal topScale = (ys[1] - ys[0]) / rim;
  const qreal bottomScale = (ys[3] - ys[2]) / rim;
  add(0, 0, source.left(), source.top(), rim, rim, leftScale, topScale);
  add(2, 0, sourceRight, source.top(), rim, rim, rightScale, topScale);
  add(0, 2, source.left(), sourceBottom, rim, rim, leftScale, bottomScale);
  add(2, 2, sourceRight, sourceBottom, rim, rim, rightScale, bottomScale);
  if (targetWidth > 0 && sourceWidth > 0) {
    add(1, 0, sourceLeft, source.top(), sourceWidth, rim, dx / sourceWidth, topScale);
    add(1, 2, sourceLeft, sourceBottom, sourceWidth, rim, dx / sourceWidth, bottomScale);
  }
  if (targetHeight > 0 && sourceHeight > 0) {
    add(0, 1, source.left(), sourceTop, rim, sourceHeight, leftScale, dy / sourceHeight);
    add(2, 1, sourceRight, sourceTop, rim, sourceHeight, rightScale, dy / sourceHeight);
  }

  // A piece wholly outside what is painted leaves no pixel: a pixel more on each side of where
  // it lies takes in the rounding of its edges at any scale.
  const auto shows = [&](qreal x, qreal y, qreal width, qreal height) {
    return painted.intersects(QRectF(x - 0.5 * width, y - 0.5 * height, width, height)
                                  .normalized()
                                  .toAlignedRect()
                                  .adjusted(-1, -1, 1, 1));
  };
  int shown = 0;
  for (int i = 0; i < count; ++i) {
    const QPainter::PixmapFragment& piece = pieces[i];
    if (shows(piece.x, piece.y, piece.scaleX * piece.width, piece.scaleY * piece.height)) {
      pieces[shown++] = piece;
    }
  }

  // The sides are as tall as the frame, and a draw of 96 lines or more goes to Qt's thread pool
  // (see the inside below). Each column of a side's picture is one colour from top to bottom, so
  // the side drawn in bands, each the picture's height or less, gives the same pixels, as long as
  // the bands' edges fall on whole lines of the device: at a whole-number scale.
  const QTransform device = painter.combinedTransform();
  const qreal deviceTop = device.map(QPointF(0, ys[1])).y();
  const qreal deviceBottom = device.map(QPointF(0, ys[2])).y();
  const bool banded = sourceHeight > 0 && device.m22() == std::floor(device.m22()) &&
                      deviceTop == std::floor(deviceTop) &&
                      deviceBottom == std::floor(deviceBottom) &&
                      (deviceBottom - deviceTop) >= kFillBand;
  QVarLengthArray<QPainter::PixmapFragment, 32> drawn;
  for (int i = 0; i < shown; ++i) {
    const QPainter::PixmapFragment& piece = pieces[i];
    const bool side = piece.sourceTop == sourceTop && piece.height == sourceHeight;
    if (!banded || !side) {
      drawn.append(piece);
      continue;
    }
    const qreal band = sourceHeight;
    for (qreal top = ys[1]; top < ys[2]; top += band) {
      const qreal height = qMin(band, ys[2] - top);
      QPainter::PixmapFragment part = piece;
      part.y = top + 0.5 * height;
      part.height = height / piece.scaleY;
      drawn.append(part);
    }
  }

  if (antialiased) {
    painter.setRenderHint(QPainter::Antialiasing, false);
  }
  if (!drawn.isEmpty()) {
    painter.drawPixmapFragments(drawn.constData(), static_cast<int>(drawn.size()), picture);
  }
  // Where the picture's inside would go: about its centre, as wide as its scale makes it.
  const QPointF centre(0.5 * (xs[2] + xs[1]), 0.5 * (ys[2] + ys[1]));
  const qreal width = sourceWidth > 0 ? dx / sourceWidth * sourceWidth : 0;
  const qreal height = sourceHeight > 0 ? dy / sourceHeight * sourceHeight : 0;
  if (targetWidth > 0 && targetHeight > 0 && sourceWidth > 0 && sourceHeight > 0 &&
      shows(centre.x(), centre.y(), width, height)) {
    const QTransform world = painter.worldTransform();
    painter.translate(centre);
    // Qt's raster engine hands a fill of 96 lines or more to its thread pool and waits for it,
    // which costs more than the fill; bands of at most 32 lines of the device stay on this
    // thread. Each pixel is blended alone, so the bands give the same pixels as one fill. A line
    // counts once for each part of the painted region it crosses: where logical pixels are whole
    // pixels of the device, each part of the region is filled on its own.
    const qreal band = qMax(1.0, std::floor(kFillBand / painter.device()->devicePixelRatio()));
    const auto fill = [&](qreal left, qreal top, qreal right, qreal bottom) {
      for (; top < bottom; top += band) {
        painter.fillRect(QRectF(left, top, right - left, qMin(band, bottom - top)), *inside);
      }
    };
    const auto whole = [](qreal value) { return value == std::floor(value); };
    if (whole(device.m11()) && whole(device.m22()) && whole(device.dx()) && whole(device.dy())) {
      for (const QRect& rect : painted) {
        const QRectF part = QRectF(rect).translated(-centre);
        const qreal left = qMax(part.left(), -0.5 * width);
        const qreal right = qMin(part.right(), 0.5 * width);
        const qreal top = qMax(part.top(), -0.5 * height);
        const qreal bottom = qMin(part.bottom(), 0.5 * height);
        if (left < right && top < bottom) {
          fill(left, top, right, bottom);
        }
      }
    } else {
      fill(-0.5 * width, -0.5 * height, 0.5 * width, 0.5 * height);
    }
    painter.setWorldTransform(world);
  }
  if (antialiased) {
    painter.setRenderHint(QPainter::Antialiasing, true);
  }
  return true;
}

}  // namespace

bool DrawGroupBoxFrame(QPainter& painter, const QStyleOptionFrame& frame, const QWidget& box,
                       const QRegion& painted) {
  QStyle* style = box.style();
  if (IsFusionStyle(style)) {
    if (const std::optional<QPixmap> picture = FramePicture()) {
      // Fusion's frame lies below the caption's line, or a small gap below the top without one.
      const auto* group = qobject_cast<const QGroupBox*>(&box);
      const int top = group != nullptr && !group->isCheckable() && group->title().isEmpty()
                          ? kGapAbove
                          : qMax(style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight),
                                 frame.fontMetrics.height()) +
                                kGapAbove;
      if (DrawFusionFrame(painter, frame.rect.adjusted(0, top, 0, 0), *picture, painted)) {
        return true;
      }
    }
  }
  style->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, &box);
  return false;
}

}  // namespace tw::ui
