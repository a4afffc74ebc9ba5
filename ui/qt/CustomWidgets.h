#pragma once

// Widgets the stock Qt set lacks: a label that can be clicked, a word-wrapped label that
// remembers its heights, a list box that measures each set of its entries once, a slider that
// shows a highlighted range, a frame whose caption has its own colour, and an icon drawn from a
// picture of the program's resources at any size and scale.

#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QIconEngine>
#include <QLabel>
#include <QSlider>
#include <QStyleOptionGroupBox>
#include <optional>
#include <utility>
#include <vector>

#include "ui/qt/DesignColours.h"
#include "ui/qt/TextLabel.h"

namespace tw::ui {

// A label the user clicks to step a unit. It takes the keyboard focus too, so Space or Enter
// click it as the mouse does.
class ClickLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ClickLabel(QWidget* parent = nullptr);

 Q_SIGNALS:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

// A label that keeps the sizes it measured for its last few texts. Qt measures a label's text
// again at every change of it, a word-wrapped one several times over, and the values and notes
// of the window go back and forth between a few texts as the timers change.
class MeasuredLabel : public TextLabel {
  Q_OBJECT

 public:
  explicit MeasuredLabel(QWidget* parent = nullptr) : TextLabel(parent) {}

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // What the sizes of a text depend on besides the font and the style, whose change clears
  // them all.
  struct Measured {
    QString text;
    Qt::Alignment alignment;
    bool wordWrap;
    int indent;
    int margin;
    QMargins contents;
    QSizePolicy policy;
    QSize hint;
    QSize minimum;
  };
  const Measured& Sizes() const;

  mutable std::vector<Measured> measured_;
};

// A word-wrapped label that measures each of its texts once for each width. The layouts around
// a word-wrapped label ask for its height again at every change of the window, and each answer
// lays the whole text out anew.
class WrapLabel : public MeasuredLabel {
  Q_OBJECT

 public:
  explicit WrapLabel(QWidget* parent = nullptr);

  int heightForWidth(int width) const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  mutable QString heightsOf_;
  mutable std::vector<std::pair<int, int>> heights_;
};

// A list box that, once it follows its entries, measures each set of entries once for its font
// and style. Qt measures every entry again whenever a layout asks for the size after any change
// of the list, and the scaler lists go back and forth between a few sets as the timers change.
// A list that cannot be typed into also gives its drop-down list the menu's colours only when
// they may have changed: Qt makes a menu to read them at every change of the box's palette (the
// highlight yellow comes and goes), and the drop-down list has the same colours either way.
class EntryCombo : public QComboBox {
  Q_OBJECT

 public:
  explicit EntryCombo(QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  bool TakesMenuColours() const;

  struct Measured {
    QStringList entries;
    bool editable = false;
    bool frame = true;
    QSize size;
  };
  mutable std::vector<Measured> measured_;
  mutable QStringList entries_;
  mutable bool entriesRead_ = false;
  // What the drop-down list's menu colours were last taken from: the application's palette and
  // the style.
  qint64 menuPaletteOf_ = 0;
  const QStyle* menuStyleOf_ = nullptr;
};

// A horizontal slider with ticks below that marks the range from highlightStart() to its
// maximum in the groove.
class RangeSlider : public QSlider {
  Q_OBJECT

 public:
  explicit RangeSlider(QWidget* parent = nullptr);

  int highlightStart() const { return highlightStart_; }
  void setHighlightStart(int start);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int highlightStart_ = 0;
};

// The Fusion style draws every group box frame from a small picture that it loads by name. Qt's
// image reader, asked for a picture by name, first loads every image format plugin it has to ask
// each whether it reads that format, PNG included, before its own PNG reader: every plugin and
// the libraries behind it at the window's first paint. This reads the picture with Qt's PNG
// reader alone and leaves it where the style's load looks first (the pixmap cache, under the key
// that QPixmap::load gives a file), so that the style finds it there. The same pixels either way;
// a Qt that keys its cache otherwise simply loads the picture itself again.
void PreloadFrameStylePicture();

// Whether `style` is Qt's Fusion style itself (not a style derived from it or laid over it):
// what the window draws in Fusion's place it draws as Fusion does.
bool IsFusionStyle(const QStyle* style);
// The picture's file and its key in the pixmap cache.
QString FrameStylePictureFile();
QString FrameStylePictureCacheKey();

// A group box whose caption is drawn in a tint of the design while its contents keep the
// ordinary text colour. The tint follows the palette (lighter on a dark one).
class CaptionFrame : public QGroupBox {
  Q_OBJECT

 public:
  explicit CaptionFrame(QWidget* parent = nullptr);

  void setTitleTint(Tint tint);
  // QGroupBox::setTitle that repaints the caption alone, not the whole frame and everything in
  // it, when the caption changes from one text to another.
  void setCaption(const QString& caption);
  // The colour the caption is drawn in now; invalid without a tint.
  QColor titleColor() const;

  // QGroupBox's, with the caption measured once for each text: the layouts ask for it at every
  // change of anything in the frame.
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Where the style puts the caption in the frame, measured once for each caption and size.
  QRect CaptionRect() const;
  // The lines the caption lies on, across the whole frame.
  QRect CaptionLines() const;
  // Draws the caption as Fusion draws it, from the layout kept from its last paint; false when
  // the style must draw it.
  bool DrawCaption(QPainter& painter, const QStyleOptionGroupBox& option);

  std::optional<Tint> tint_;
  KeptText caption_;
  // The caption whose width and place are known; none after a change of font or style.
  mutable std::optional<QString> widthOf_;
  mutable int captionWidth_ = 0;
  mutable std::optional<QString> linesOf_;
  mutable QSize linesSize_;
  mutable Qt::Alignment linesAlignment_;
  mutable bool linesFlat_ = false;
  mutable QRect captionRect_;
};

// An icon drawn from an SVG picture, sharp at every size and device pixel ratio. The picture is
// read at the first painting, not when the icon is made, and each size is drawn once. Disabled,
// it is drawn grey and faint.
class SvgIcon : public QIconEngine {
 public:
  explicit SvgIcon(QString path) : path_(std::move(path)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override;
  QIconEngine* clone() const override { return new SvgIcon(path_); }
  QString key() const override { return QStringLiteral("tw-svg"); }

 private:
  QString path_;
};

}  // namespace tw::ui
