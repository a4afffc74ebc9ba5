#pragma once

// Texts drawn from text layouts kept from their last paint, and a label that draws its plain
// text so.

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

namespace tw::ui {

// Draws texts as QPainter::drawText(rect, flags, text) draws them, from the layouts it made for
// its last few texts, fonts, sizes and flags: the painter lays a text out and shapes it anew
// at every call. Only what Drawn() accepts: left-to-right text without shortcut marks or
// length variants, in a font without lines through or under it, wrapped or not.
class KeptText {
 public:
  KeptText();
  ~KeptText();
  KeptText(const KeptText&) = delete;
  KeptText& operator=(const KeptText&) = delete;

  // Whether Draw draws this text with these flags as the painter does.
  static bool Drawn(const QString& text, const QFont& font, int flags);
  // Draws the text in the painter's font and pen.
  void Draw(QPainter& painter, const QRect& rect, int flags, const QString& text);

 private:
  // A text laid out as the painter would lay it out to draw it in a rectangle of that size.
  struct Laid {
    QString text;
    QFont font;
    QSize size;
    int flags = 0;
    qreal pixelRatio = 1;
    int dpi = 0;
    QTextLayout layout;
    qreal yOffset = 0;
    std::vector<qreal> xOffsets;
    bool clipped = false;
  };
  const Laid& LaidOut(const QString& text, const QFont& font, const QSize& size, int flags,
                      qreal pixelRatio, int dpi);

  std::vector<std::unique_ptr<Laid>> laid_;
};

// A plain-text label repainted with a text, font and size it has drawn before draws the lines
// of the layout it made then, at the same places and in the same pen, so the pixels are the
// same. What it does not draw the same way goes to QLabel's own paint: rich or selectable
// text, a label that takes the focus (Qt draws its text through a text control), a buddy's
// shortcut, a picture, and styles other than Fusion, besides what KeptText leaves out.
class TextLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TextLabel(QWidget* parent = nullptr);
  ~TextLabel() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The rectangle and flags QLabel draws its text with.
  QRect TextArea() const;
  int TextFlags() const;
  bool DrawsItsOwnText() const;

  KeptText text_;
};

}  // namespace tw::ui
