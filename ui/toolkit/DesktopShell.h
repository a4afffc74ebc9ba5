#pragma once

#include <string>

namespace tw::ui {

// What the program asks of the desktop: open a web address, a mail address or a document.
// The window program implements it with the desktop's services; tests record the calls, so no
// test ever starts a browser.
class DesktopShell {
 public:
  enum class OpenResult { Ok, NoAssociation, NotFound, Failed };

  virtual ~DesktopShell() = default;
  // A web address, opened in the default browser (maximised where the desktop allows).
  virtual void OpenWebAddress(const std::string& url) = 0;
  // A "mailto:" address, handed unchanged to the mail program.
  virtual void OpenMailAddress(const std::string& mailto) = 0;
  // A document with the program associated with its type.
  virtual OpenResult OpenDocument(const std::string& path) = 0;
  // Offers the user a choice of program for a document that has none associated.
  virtual void ChooseProgramFor(const std::string& path) = 0;
};

}  // namespace tw::ui
