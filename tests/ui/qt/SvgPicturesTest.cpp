// The program's SVG pictures, drawn through Qt's SVG image reader, against the same picture
// painted by Qt's SVG renderer over a transparent image: byte for byte the same. Built with a Qt
// without its SVG module (Windows), against the pictures drawn when the program was built.

#include <QImage>
#include <QPainter>
#include <cstring>
#if __has_include(<QSvgRenderer>)
#include <QSvgRenderer>
#define TW_TEST_SVG_RENDERER 1
#endif

#include <gtest/gtest.h>

#include "ui/qt/SvgPictures.h"
#include "ui/qt/TickwrightResources.h"

namespace tw::ui {
namespace {

// What the picture must be: painted by Qt's SVG renderer, or else its drawing at 1x or 2x where
// that is the size asked for (null for any other size: only the size is then held).
QImage Expected(const QString& path, QSize pixels) {
#if TW_TEST_SVG_RENDERER
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QSvgRenderer renderer(path);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(), QSizeF(pixels)));
  return image;
#else
  for (const char* scale : {"@1x.png", "@2x.png"}) {
    const QImage drawn(QStringLiteral(":/drawn/") + path.mid(2) + QLatin1String(scale));
    if (drawn.size() == pixels) {
      return drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
  }
  return {};
#endif
}

bool SameBytes(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format()) {
    return false;
  }
  for (int y = 0; y < a.height(); ++y) {
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0) {
      return false;
    }
  }
  return true;
}

TEST(SvgPicturesTest, EveryPictureIsTheSvgPaintedAtThatSize) {
  InitTickwrightResources();
  const struct {
    const char* path;
    QSize pixels;
  } cases[] = {
      {":/arrow-left.svg", {16, 16}},    {":/arrow-left.svg", {32, 32}},
      {":/arrow-right.svg", {16, 16}},   {":/arrow-right.svg", {32, 32}},
      {":/arrow-left.svg", {24, 24}},    {":/arrow-right.svg", {48, 48}},
      {":/logo.svg", {64, 64}},          {":/logo.svg", {128, 128}},
      {":/guide-bands.svg", {560, 332}}, {":/guide-bands.svg", {1120, 664}},
  };
  for (const auto& row : cases) {
    const QString path = QString::fromLatin1(row.path);
    const QImage picture = SvgPicture(path, row.pixels);
    ASSERT_FALSE(picture.isNull()) << row.path << ' ' << row.pixels.width();
    EXPECT_EQ(picture.size(), row.pixels) << row.path;
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied) << row.path;
    if (const QImage expected = Expected(path, row.pixels); !expected.isNull()) {
      EXPECT_TRUE(SameBytes(picture, expected)) << row.path << ' ' << row.pixels.width();
    }
  }
  EXPECT_EQ(SvgPictureSize(QStringLiteral(":/guide-bands.svg")), QSize(560, 332));
  EXPECT_EQ(SvgPictureSize(QStringLiteral(":/logo.svg")), QSize(64, 64));
}

TEST(SvgPicturesTest, WhatIsNoSvgPictureGivesNoImage) {
  InitTickwrightResources();
  for (const char* path : {":/no-such-picture.svg", ":/guide.html"}) {
    EXPECT_FALSE(SvgPictureSize(QString::fromLatin1(path)).isValid()) << path;
    EXPECT_TRUE(SvgPicture(QString::fromLatin1(path), QSize(16, 16)).isNull()) << path;
  }
}

}  // namespace
}  // namespace tw::ui
