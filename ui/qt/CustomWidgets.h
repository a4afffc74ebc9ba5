#pragma once

// Widgets the stock Qt set lacks: a label that can be clicked, a slider that shows a highlighted
// range, and a frame whose caption has its own colour.

#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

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

// A group box whose caption is drawn in its own colour while its contents keep theirs.
class CaptionFrame : public QGroupBox {
  Q_OBJECT

 public:
  explicit CaptionFrame(QWidget* parent = nullptr);

  QColor titleColor() const { return titleColor_; }
  void setTitleColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor titleColor_;
};

}  // namespace tw::ui
