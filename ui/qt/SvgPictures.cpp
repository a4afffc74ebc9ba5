#include "ui/qt/SvgPictures.h"

#include <QImageReader>

namespace tw::ui {

namespace {

// The picture drawn when the program was built, for a Qt without its SVG module: ":/logo.svg" at
// two device pixels per pixel is ":/drawn/logo.svg@2x.png".
QString DrawnPicture(const QString& path, int scale) {
  return QStringLiteral(":/drawn/") + path.mid(path.startsWith(QLatin1String(":/")) ? 2 : 0) +
         QStringLiteral("@%1x.png").arg(scale);
}

}  // namespace

QImage SvgPicture(const QString& path, QSize pixels) {
  QImageReader reader(path, "svg");
  QImage image;
  if (reader.canRead()) {
    reader.setScaledSize(pixels);
    image = reader.read();
  } else {
    // The drawing at one device pixel per pixel, or at two where that is too small; scaled when
    // neither is the size asked for.
    image = QImage(DrawnPicture(path, 1));
    if (!image.isNull() && (pixels.width() > image.width() || pixels.height() > image.height())) {
      if (const QImage larger(DrawnPicture(path, 2)); !larger.isNull()) {
        image = larger;
      }
    }
    if (!image.isNull() && image.size() != pixels) {
      image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
  }
  if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied) {
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  return image;
}

QSize SvgPictureSize(const QString& path) {
  QImageReader reader(path, "svg");
  if (reader.canRead()) {
    return reader.size();
  }
  QImageReader drawn(DrawnPicture(path, 1));
  return drawn.canRead() ? drawn.size() : QSize();
}

}  // namespace tw::ui
