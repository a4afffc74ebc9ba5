#pragma once

#include <QLineEdit>
#include <QString>

#include "ui/toolkit/DesktopShell.h"

namespace tw::ui {

// A borderless, locked text box that looks and acts like a hyperlink; its tag holds the target.
// The hover look follows Qt's enter and leave events, so it comes back to normal whenever the
// pointer leaves, however fast, without grabbing the mouse.
class LinkBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit LinkBox(QWidget* parent = nullptr);

  const QString& tag() const { return tag_; }
  void setTag(const QString& tag) { tag_ = tag; }

  // The shell that opens the target; without one a click only restores the normal look.
  DesktopShell* desktopShell() const { return shell_; }
  void setDesktopShell(DesktopShell* shell) { shell_ = shell; }

  // Fits the text, so the hover area is the text and not a stretched empty box.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QString tag_;
  DesktopShell* shell_ = nullptr;
};

}  // namespace tw::ui
