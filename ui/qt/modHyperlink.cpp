#include "ui/qt/modHyperlink.h"

#include <QPalette>
#include <QWidget>

#include "ui/qt/LinkBox.h"

namespace tw::ui {

namespace {

void SetLook(LinkBox& box, const QColor& colour, bool underline) {
  QPalette palette = box.palette();
  palette.setColor(QPalette::Text, ReadableOn(colour, palette.color(QPalette::Base)));
  box.setPalette(palette);
  QFont font = box.font();
  font.setUnderline(underline);
  box.setFont(font);
}

}  // namespace

void MakeLink(LinkBox& box, const QString& text, const QString& target, const QWidget* container) {
  box.setText(text);
  box.setReadOnly(true);
  box.setTag(target);
  box.setFocusPolicy(Qt::NoFocus);
  box.setFrame(false);
  if (container != nullptr) {
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, container->palette().color(QPalette::Window));
    box.setPalette(palette);
  }
  box.setCursorPosition(0);
  box.updateGeometry();
}

void StyleLink(LinkBox& box, const QColor& normal) {
  SetLook(box, normal, false);
  box.setCursor(Qt::PointingHandCursor);
}

void TrackLinkHover(LinkBox& box, int x, int y, const QColor& normal, const QColor& hover) {
  const bool over = x >= 0 && x <= box.width() && y >= 0 && y <= box.height();
  if (over) {
    SetLook(box, hover, true);
  } else {
    SetLook(box, normal, false);
  }
}

void OpenLink(LinkBox& box, const QColor& normal) {
  // A clicked link must not keep the keyboard focus or a caret.
  box.clearFocus();
  box.deselect();
  TrackLinkHover(box, -1, -1, normal);
  if (DesktopShell* shell = box.desktopShell()) {
    OpenLinkTarget(*shell, box.tag().toStdString());
  }
}

}  // namespace tw::ui
