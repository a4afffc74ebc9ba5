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
