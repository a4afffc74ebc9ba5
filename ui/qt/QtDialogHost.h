#pragma once

#include <QPointer>
#include <functional>

#include "ui/DialogHost.h"
#include "ui/qt/QtServices.h"
#include "ui/toolkit/DesktopShell.h"

class QWidget;

namespace tw::ui {

class frmCalculator;
class frmOscMode;
class HelpWindow;

// The main window's dialogs as real Qt dialogs, all modal over the owner window.
class QtDialogHost : public DialogHost {
 public:
  // shell opens the About dialog's mail link; cover(true) covers the main window while the
  // source code example window is open, cover(false) uncovers it. owner (may be null) is the
  // window the dialogs belong to.
  QtDialogHost(DesktopShell& shell, std::function<void(bool)> cover, QWidget* owner = nullptr);
  ~QtDialogHost() override;

  QtDialogHost(const QtDialogHost&) = delete;
  QtDialogHost& operator=(const QtDialogHost&) = delete;

  void ShowAbout() override;
  void ShowOscModes() override;
  void ShowSourceCode(SourceLanguage language) override;
  void ShowCandidates() override;
  void ShowProgram() override;
  void ShowPwm() override;
  void ShowHelp() override;
  std::optional<std::string> AskFileName(FileQuestion question,
                                         const std::string& current) override;

  // The window whose candidates the candidates dialog lists and applies; the window is made
  // after its dialog host, so it is handed over once it exists.
  void SetForm(frmCalculator* form) { form_ = form; }
  // The clipboard, the save dialog and the message boxes of the program dialog: the desktop's
  // own unless a test hands over its recording ones.
  void UseServices(ClipboardService& clipboard, FileDialogService& files,
                   MessageBoxService& messages) {
    clipboard_ = &clipboard;
    files_ = &files;
    messages_ = &messages;
  }

 private:
  DesktopShell& shell_;
  std::function<void(bool)> cover_;
  QPointer<QWidget> owner_;
  QPointer<frmOscMode> oscModes_;
  // Made at the first "Help" and kept; a window of its own that the main window does not own.
  QPointer<HelpWindow> help_;
  frmCalculator* form_ = nullptr;
  QtClipboard desktopClipboard_;
  QtFileDialog desktopFiles_;
  QtMessageBox desktopMessages_;
  ClipboardService* clipboard_ = &desktopClipboard_;
  FileDialogService* files_ = &desktopFiles_;
  MessageBoxService* messages_ = &desktopMessages_;
};

}  // namespace tw::ui
