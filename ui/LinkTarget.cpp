#include "ui/LinkTarget.h"

namespace tw::ui {

namespace {
constexpr std::string_view kWebPrefix = "http://";
constexpr std::string_view kShortWebPrefix = "www.";
constexpr std::string_view kMailPrefix = "mailto:";
constexpr std::string_view kDocumentPrefix = "App:";
}  // namespace

LinkTarget ClassifyLinkTag(std::string_view tag) {
  if (tag.starts_with(kWebPrefix)) {
    return {LinkTarget::Kind::Web, std::string(tag)};
  }
  if (tag.starts_with(kShortWebPrefix)) {
    std::string url(kWebPrefix);
    url += tag;
    return {LinkTarget::Kind::Web, std::move(url)};
  }
  if (tag.starts_with(kMailPrefix)) {
    return {LinkTarget::Kind::Mail, std::string(tag)};
  }
  if (tag.starts_with(kDocumentPrefix)) {
    return {LinkTarget::Kind::Document, std::string(tag.substr(kDocumentPrefix.size()))};
  }
  return {};
}

void OpenDocument(DesktopShell& shell, const std::string& path) {
  if (shell.OpenDocument(path) == DesktopShell::OpenResult::NoAssociation) {
    shell.ChooseProgramFor(path);
  }
}

void OpenLinkTarget(DesktopShell& shell, std::string_view tag) {
  const LinkTarget link = ClassifyLinkTag(tag);
  switch (link.kind) {
    case LinkTarget::Kind::Web:
      shell.OpenWebAddress(link.target);
      break;
    case LinkTarget::Kind::Mail:
      shell.OpenMailAddress(link.target);
      break;
    case LinkTarget::Kind::Document:
      OpenDocument(shell, link.target);
      break;
    case LinkTarget::Kind::None:
      break;
  }
}

}  // namespace tw::ui
