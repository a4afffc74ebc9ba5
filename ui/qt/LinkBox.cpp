#include "ui/qt/LinkBox.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include "ui/qt/modHyperlink.h"

namespace tw::ui {

LinkBox::LinkBox(QWidget* parent) : QLineEdit(parent) {
  // Mouse moves without a pressed button reach the box only with tracking on.
  setMouseTracking(true);
}

QSize LinkBox::sizeHint() const {
  const QFontMetrics metrics(font());
  const QMargins margins = textMargins();
  // QLineEdit keeps a few pixels of its own beside the text even without a frame.
  constexpr int kInnerMargin = 4;
  return {metrics.horizontalAdvance(text()) + margins.left() + margins.right() + kInnerMargin,
          QLineEdit::sizeHint().height()};
}

QSize LinkBox::minimumSizeHint() const {
  return sizeHint();
}

void LinkBox::enterEvent(QEnterEvent* event) {
  const QPoint at = event->position().toPoint();
  TrackLinkHover(*this, at.x(), at.y());
  QLineEdit::enterEvent(event);
}

void LinkBox::leaveEvent(QEvent* event) {
  TrackLinkHover(*this, -1, -1);
  QLineEdit::leaveEvent(event);
}

void LinkBox::mouseMoveEvent(QMouseEvent* event) {
  // Not passed on: dragging over a link must not select its text.
  const QPoint at = event->position().toPoint();
  TrackLinkHover(*this, at.x(), at.y());
  event->accept();
}

void LinkBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLineEdit::mousePressEvent(event);
    return;
  }
  event->accept();
  OpenLink(*this);
}

void LinkBox::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
}

void LinkBox::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
}

}  // namespace tw::ui
