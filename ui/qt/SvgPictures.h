#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace tw::ui {

// The program's SVG pictures as images in premultiplied ARGB, drawn at the size asked for
// through Qt's SVG image reader: the same bytes as painting the picture over a transparent image
// of that size. Where Qt has no SVG image reader (the Windows build), the picture comes from
// those drawn when the program was built (ui/qt/CMakeLists.txt), scaled to the size asked for.
QImage SvgPicture(const QString& path, QSize pixels);

// The picture's own size, from its SVG (or its drawing at one device pixel per pixel); not valid
// when the file cannot be read as SVG and has no drawing.
QSize SvgPictureSize(const QString& path);

}  // namespace tw::ui
