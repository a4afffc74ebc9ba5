#include "config/TextFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

namespace tw::config {

namespace {

namespace fs = std::filesystem;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string Reason(int error) {
  return std::generic_category().message(error);
}

// A name beside the target that no other save uses at the same time: a random tag for this
// run of the program and a count of its saves.
fs::path TemporaryBeside(const fs::path& target) {
  static const std::string tag = std::to_string(std::random_device{}() % 1000000);
  static std::atomic<unsigned> saves{0};
  return target.parent_path() /
         ("." + target.filename().string() + "." + tag + "-" + std::to_string(saves++) + ".tmp");
}

}  // namespace

std::string FileName(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  return name.empty() ? path : name;
}

FileText ReadTextFile(const std::string& path, std::size_t maxBytes) {
  std::error_code error;
  if (fs::is_directory(path, error)) {
    return {std::nullopt, "it is a folder"};
  }
  errno = 0;
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    return {std::nullopt, Reason(errno)};
  }
  std::string text;
  char buffer[65536];
  while (true) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    text.append(buffer, got);
    if (text.size() > maxBytes) {
      return {std::nullopt, "it is too large (more than " + std::to_string(maxBytes) + " bytes)"};
    }
    if (got < sizeof buffer) {
      break;
    }
  }
  if (std::ferror(file.get())) {
    return {std::nullopt, Reason(errno == 0 ? EIO : errno)};
  }
  return {std::move(text), {}};
}

std::string WriteTextFile(const std::string& path, const std::string& text) {
  const fs::path target(path);
  std::error_code error;
  if (fs::is_directory(target, error)) {
    return "it is a folder";
  }
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (!fs::is_directory(folder, error)) {
    return "the folder " + folder.string() + " does not exist";
  }
  const fs::path temporary = TemporaryBeside(target);
  errno = 0;
  File file(std::fopen(temporary.string().c_str(), "wb"));
  if (!file) {
    return "cannot write in the folder " + folder.string() + ": " + Reason(errno);
  }
  // A full disk or a file size limit shows in the write, the flush or the close.
  errno = 0;
  bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  written = written && std::fflush(file.get()) == 0;
  int reason = errno;
  if (std::fclose(file.release()) != 0 && written) {
    written = false;
    reason = errno;
  }
  if (!written) {
    fs::remove(temporary, error);
    return Reason(reason == 0 ? EIO : reason);
  }
  fs::rename(temporary, target, error);
  if (error) {
    const std::string why = error.message();
    fs::remove(temporary, error);
    return why;
  }
  return {};
}

}  // namespace tw::config
