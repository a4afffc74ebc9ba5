#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/toolkit/DesktopShell.h"

namespace tw::ui {

// The desktop's own services: the default browser for web addresses, the mail program for
// "mailto:" addresses and the associated program for documents. Nothing here reports a failure
// to the user; only a document without a program offers a choice of one.
class QtDesktopShell : public DesktopShell {
 public:
  // The choice of program opens over dialogParent (may be null).
  explicit QtDesktopShell(QWidget* dialogParent = nullptr);

  void OpenWebAddress(const std::string& url) override;
  void OpenMailAddress(const std::string& mailto) override;
  OpenResult OpenDocument(const std::string& path) override;
  void ChooseProgramFor(const std::string& path) override;

 private:
  QPointer<QWidget> dialogParent_;
};

}  // namespace tw::ui
