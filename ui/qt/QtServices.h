#pragma once

// The message boxes and the clipboard of the window program.

#include "ui/toolkit/Services.h"

namespace tw::ui {

// A modal QMessageBox over the whole program: the other windows wait until it is answered.
class QtMessageBox : public MessageBoxService {
 public:
  MessageAnswer Show(std::string_view text, MessageIcon icon, MessageButtons buttons,
                     std::string_view title) override;
};

// The desktop's save dialog.
class QtFileDialog : public FileDialogService {
 public:
  std::optional<std::string> AskSaveFileName(std::string_view title, std::string_view suggested,
                                             std::string_view filter) override;
};

// The desktop's clipboard, as plain text.
class QtClipboard : public ClipboardService {
 public:
  void SetText(std::string_view text) override;
};

}  // namespace tw::ui
