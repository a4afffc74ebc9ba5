#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace tw::ui {

// The program's SVG pictures as images, in premultiplied ARGB. The step buttons' arrows at the
// sizes that the window draws them at one and two device pixels per pixel come ready-made, drawn
// when the program was built (SvgPictures.generated.cpp): the window's first paint then needs no
// SVG renderer, and the program does not load one at its start. Any other picture or size is
// drawn through Qt's SVG image reader, which loads the renderer when it is first asked for; both
// give the same bytes as painting the picture over a transparent image of that size.
QImage SvgPicture(const QString& path, QSize pixels);

// The picture's own size, from its SVG; not valid when the file cannot be read as SVG.
QSize SvgPictureSize(const QString& path);

// One picture drawn at build time: the resource's path, its size in pixels and its rows of
// pixels, top to bottom, each pixel 0xAARRGGBB premultiplied.
struct ReadyPicture {
  const char* path;
  int width;
  int height;
  const std::uint32_t* pixels;
};
extern const ReadyPicture kReadyPictures[];
extern const std::size_t kReadyPictureCount;

}  // namespace tw::ui
