#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace tw::ui {

// The program's SVG pictures as images in premultiplied ARGB, drawn at the size asked for
// through Qt's SVG image reader: the same bytes as painting the picture over a transparent image
// of that size.
QImage SvgPicture(const QString& path, QSize pixels);

// The picture's own size, from its SVG; not valid when the file cannot be read as SVG.
QSize SvgPictureSize(const QString& path);

}  // namespace tw::ui
