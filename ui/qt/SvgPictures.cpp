#include "ui/qt/SvgPictures.h"

#include <QImageReader>

namespace tw::ui {

QImage SvgPicture(const QString& path, QSize pixels) {
  for (std::size_t i = 0; i < kReadyPictureCount; ++i) {
    const ReadyPicture& ready = kReadyPictures[i];
    if (ready.width == pixels.width() && ready.height == pixels.height() &&
        path == QLatin1String(ready.path)) {
      // The image reads the table in place; whoever changes it works on a copy.
      return QImage(reinterpret_cast<const uchar*>(ready.pixels), ready.width, ready.height,
                    ready.width * int(sizeof(std::uint32_t)), QImage::Format_ARGB32_Premultiplied);
    }
  }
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
