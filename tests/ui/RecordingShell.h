#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/toolkit/DesktopShell.h"

namespace tw::ui::testing {

// Records what the program hands to the desktop, one entry per call ("web:", "mail:", "doc:",
// "choose:" followed by the argument), and answers documents with a chosen result.
class RecordingShell : public DesktopShell {
 public:
  void OpenWebAddress(const std::string& url) override { Record("web:" + url); }
  void OpenMailAddress(const std::string& mailto) override { Record("mail:" + mailto); }
  OpenResult OpenDocument(const std::string& path) override {
    Record("doc:" + path);
    return documentResult;
  }
  void ChooseProgramFor(const std::string& path) override { Record("choose:" + path); }

  std::vector<std::string> calls;
  OpenResult documentResult = OpenResult::Ok;
  // Runs at every call, before it is recorded: lets a test look at the caller's state then.
  std::function<void()> onCall;

 private:
  void Record(std::string call) {
    if (onCall) {
      onCall();
    }
    calls.push_back(std::move(call));
  }
};

}  // namespace tw::ui::testing
