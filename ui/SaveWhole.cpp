#include "ui/SaveWhole.h"

#include "config/TextFile.h"

namespace tw::ui {

std::string SaveWhole(const std::string& path, std::string_view text) {
  if (path.empty()) {
    return "no file name";
  }
  return config::WriteTextFile(path, std::string(text));
}

}  // namespace tw::ui
