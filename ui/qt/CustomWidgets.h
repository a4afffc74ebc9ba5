#pragma once

// Widgets the stock Qt set lacks: a label that can be clicked, a slider that shows a highlighted
// range, a frame whose caption has its own colour, and an icon drawn from a picture of the
// program's resources at any size and scale.

#include <QColor>
#include <QGroupBox>
#include <QIconEngine>
#include <QLabel>
#include <QSlider>
#include <optional>
#include <utility>

#include "ui/qt/DesignColours.h"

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

// A horizontal slider with ticks below, drawn in the slider itself: the style draws the groove
// and the handle, and the ticks are one colour of the palette whenever they are painted. (Fusion
// draws its ticks with the pen its groove drawing leaves behind, which differs between a groove
// drawn afresh and one taken from its kept pictures: blue at a state's first paint, grey after.)
class TickedSlider : public QSlider {
  Q_OBJECT

 public:
  explicit TickedSlider(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A ticked slider that marks the range from highlightStart() to its maximum in the groove.
class RangeSlider : public TickedSlider {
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

// A group box whose caption is drawn in a tint of the design while its contents keep the
// ordinary text colour. The tint follows the palette (lighter on a dark one).
class CaptionFrame : public QGroupBox {
  Q_OBJECT

 public:
  explicit CaptionFrame(QWidget* parent = nullptr);

  void setTitleTint(Tint tint);
  // The colour the caption is drawn in now; invalid without a tint.
  QColor titleColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<Tint> tint_;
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
