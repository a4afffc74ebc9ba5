// Draws SVG pictures at given sizes when the window program is built and writes them out as C++
// tables of pixels (ui/qt/SvgPictures.h), so that the program can show them without an SVG
// renderer. Each picture is painted as the window would paint it: over a transparent image of
// that size in premultiplied ARGB, the whole picture stretched to the image.
//
//   draw_svg_pictures OUT.cpp RESOURCE=FILE:SIZE[,SIZE...] ...
//
// RESOURCE is the path the program knows the picture by (":/arrow-left.svg"), FILE the SVG file
// to read, each SIZE the width and height in pixels of one square image.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>
#include <string>

namespace {

int Fail(const QString& message) {
  std::fprintf(stderr, "draw_svg_pictures: %s\n", qPrintable(message));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    return Fail(
        QStringLiteral("usage: draw_svg_pictures OUT.cpp RESOURCE=FILE:SIZE[,SIZE...] ..."));
  }
  // No display is needed to paint into an image.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  std::string tables;
  std::string entries;
  int count = 0;
  for (int a = 2; a < argc; ++a) {
    const QString picture = QString::fromLocal8Bit(argv[a]);
    const qsizetype equals = picture.indexOf(QLatin1Char('='));
    const qsizetype colon = picture.lastIndexOf(QLatin1Char(':'));
    if (equals <= 0 || colon <= equals + 1) {
      return Fail(QStringLiteral("not RESOURCE=FILE:SIZE[,SIZE...]: ") + picture);
    }
    const QString resource = picture.left(equals);
    const QString file = picture.mid(equals + 1, colon - equals - 1);
    QSvgRenderer renderer(file);
    if (!renderer.isValid()) {
      return Fail(QStringLiteral("cannot read the SVG picture ") + file);
    }
    for (const QString& sizeText : picture.mid(colon + 1).split(QLatin1Char(','))) {
      bool ok = false;
      const int size = sizeText.toInt(&ok);
      if (!ok || size <= 0 || size > 1024) {
        return Fail(QStringLiteral("not a size in pixels: ") + sizeText);
      }
      QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, size, size));
      }
      const std::string name = "kPicture" + std::to_string(count++);
      tables += "constexpr std::uint32_t " + name + "[] = {";
      for (int y = 0; y < size; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size; ++x) {
          char pixel[24];
          std::snprintf(pixel, sizeof pixel, "%s0x%08x,", (x % 8 == 0) ? "\n    " : " ",
                        static_cast<unsigned>(line[x]));
          tables += pixel;
        }
      }
      tables += "\n};\n";
      entries += "    {\"" + resource.toStdString() + "\", " + std::to_string(size) + ", " +
                 std::to_string(size) + ", " + name + "},\n";
    }
  }

  const std::string text =
      "// Drawn by tools/draw_svg_pictures.cpp when the program was built.\n"
      "#include \"ui/qt/SvgPictures.h\"\n\n"
      "namespace tw::ui {\n\nnamespace {\n\n" +
      tables + "\n}  // namespace\n\nconst ReadyPicture kReadyPictures[] = {\n" + entries +
      "};\nconst std::size_t kReadyPictureCount = " + std::to_string(count) +
      ";\n\n}  // namespace tw::ui\n";
  QSaveFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(text.data(), qint64(text.size())) != qint64(text.size()) || !out.commit()) {
    return Fail(QStringLiteral("cannot write ") + QString::fromLocal8Bit(argv[1]));
  }
  return 0;
}
