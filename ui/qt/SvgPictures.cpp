#include "ui/qt/SvgPictures.h"

#include <QImageReader>

namespace tw::ui {

QImage SvgPicture(const QString& path, QSize pixels) {
  QImageReader reader(path, "svg");
  reader.setScaledSize(pixels);
  QImage image = reader.read();
  if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied) {
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  return image;
}

QSize SvgPictureSize(const QString& path) {
  QImageReader reader(path, "svg");
  return reader.canRead() ? reader.size() : QSize();
}

}  // namespace tw::ui
