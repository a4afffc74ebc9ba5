#pragma once

// The running calculator the driver acts on: the program-wide values, the recorded message
// boxes and the main window, started exactly as the window program starts them.

#include <string>
#include <vector>

#include "ui/DialogHost.h"
#include "ui/ProgramValues.h"
#include "ui/frmCalculator.h"
#include "ui/toolkit/Services.h"

namespace tw::cli {

class Session {
 public:
  // Start-up, window loading, defaults and the first recalculation. There is no screen, so
  // there is no screen check. The driver opens no dialogs; a front end that shows them passes
  // its host.
  explicit Session(ui::DialogHost* dialogs = nullptr);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  ui::frmCalculator& Form() { return form_; }
  const ui::frmCalculator& Form() const { return form_; }
  ui::RecordingMessageBox& Messages() { return messages_; }
  const ui::RecordingMessageBox& Messages() const { return messages_; }

  // A box whose typed text the window replaced (the box's own correction, or the part that did
  // not fit): the box and what it holds since. The driver reports and clears them after each
  // action.
  struct Correction {
    std::string box;
    std::string text;
  };
  std::vector<Correction>& Corrections() { return corrections_; }

 private:
  // The window holds references to these two, so they are members declared before it.
  ui::ProgramValues values_;
  ui::RecordingMessageBox messages_;
  ui::frmCalculator form_;
  std::vector<Correction> corrections_;
};

}  // namespace tw::cli
