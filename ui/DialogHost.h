#pragma once

#include <optional>
#include <string>

namespace tw::ui {

// The dialogs the main window opens. The window program shows real dialogs; the headless driver
// has no screen and opens nothing.
class DialogHost {
 public:
  enum class SourceLanguage { Basic, Pascal, C, PicBasic, Assembler };

  virtual ~DialogHost() = default;
  // "&Info": a freshly loaded About dialog, modal, discarded when closed.
  virtual void ShowAbout() = 0;
  // "Crystal Modes": the oscillator modes dialog, created on first use and kept.
  virtual void ShowOscModes() = 0;
  // One of the source code example buttons: the example window, created for one showing.
  virtual void ShowSourceCode(SourceLanguage language) = 0;
  // "All candidates...": every scaler setting for the wanted value of the search boxes, modal.
  virtual void ShowCandidates() {}
  // "Program...": the whole program of the listing, in assembler or XC8, to copy or save.
  virtual void ShowProgram() {}
  // "PWM...": Timer2 and a CCP module for a wanted PWM frequency and duty, modal.
  virtual void ShowPwm() {}
  // "Help" and F1: the guide to the window, beside it, not modal.
  virtual void ShowHelp() {}

  enum class FileQuestion { OpenConfiguration, SaveConfiguration };
  // A file dialog: the path the user chose, std::nullopt when they cancelled. `current` is the
  // file the window has open ("" when none).
  virtual std::optional<std::string> AskFileName(FileQuestion question,
                                                 const std::string& current) {
    (void)question;
    (void)current;
    return std::nullopt;
  }
};

}  // namespace tw::ui
