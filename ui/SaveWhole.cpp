#include "ui/SaveWhole.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace tw::ui {

namespace {

namespace fs = std::filesystem;

// A name beside the target that no other file has.
fs::path TemporaryBeside(const fs::path& target) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 16; ++attempt) {
    fs::path candidate = target;
    candidate += "." + std::to_string(random() % 1000000) + ".tmp";
    std::error_code error;
    if (!fs::exists(candidate, error) && !error) {
      return candidate;
    }
  }
  return {};
}

}  // namespace

std::string SaveWhole(const std::string& path, std::string_view text) {
  if (path.empty()) {
    return "no file name";
  }
  // The path is UTF-8, also where the system's own narrow strings are not.
  const fs::path target(std::u8string(path.begin(), path.end()));
  std::error_code error;
  if (fs::is_directory(target, error)) {
    return path + " is a folder";
  }
  const fs::path temporary = TemporaryBeside(target);
  if (temporary.empty()) {
    return "cannot make a new file beside " + path;
  }
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      return "cannot write into the folder of " + path;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (out.fail()) {
      fs::remove(temporary, error);
      return "cannot write " + path + " (is the disk full?)";
    }
  }
  fs::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return "cannot replace " + path + ": " + error.message();
  }
  return {};
}

}  // namespace tw::ui
