#pragma once

#include <string>
#include <string_view>

#include "ui/toolkit/DesktopShell.h"

namespace tw::ui {

// What a link's tag leads to. The tag rules are deliberately strict: only an exact, case-sensitive
// "www." or "http://" counts as a web address, so "https://" or "WWW." tags open nothing.
struct LinkTarget {
  enum class Kind { None, Web, Mail, Document };

  Kind kind = Kind::None;
  // Web: the address, with "http://" in front; Mail: the unchanged "mailto:" tag;
  // Document: the path after "App:"; None: empty.
  std::string target;

  friend bool operator==(const LinkTarget&, const LinkTarget&) = default;
};

LinkTarget ClassifyLinkTag(std::string_view tag);

// Opens a document with the program associated with its type; only a missing association
// offers the user a choice of program, every other answer of the shell ends here.
void OpenDocument(DesktopShell& shell, const std::string& path);

// Hands the target of a link tag to the shell; a tag of no known kind does nothing.
void OpenLinkTarget(DesktopShell& shell, std::string_view tag);

}  // namespace tw::ui
