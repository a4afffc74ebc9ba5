#include "config/TextFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

namespace tw::config {

namespace {

namespace fs = std::filesystem;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The path the user typed, in UTF-8. On Windows a narrow string would be read in the system's
// code page, so the name goes through UTF-16 there, and bytes that are no UTF-8 name no file;
// elsewhere the bytes are the name.
std::optional<fs::path> PathOf(const std::string& path) {
  try {
    return fs::path(std::u8string(path.begin(), path.end()));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

constexpr const char* kNoName = "it is not a valid file name";

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::FILE* Open(const fs::path& path, bool write) {
#ifdef _WIN32
  return _wfopen(path.c_str(), write ? L"wb" : L"rb");
#else
  return std::fopen(path.c_str(), write ? "wb" : "rb");
#endif
}

std::string Reason(int error) {
  return std::generic_category().message(error);
}

// A name beside the target that no other save uses at the same time: a random tag for this
// run of the program and a count of its saves.
fs::path TemporaryBeside(const fs::path& target) {
  static const std::string tag = std::to_string(std::random_device{}() % 1000000);
  static std::atomic<unsigned> saves{0};
  fs::path name(".");
  name += target.filename().native();
  name += "." + tag + "-" + std::to_string(saves++) + ".tmp";
  return target.parent_path() / name;
}

}  // namespace

std::string FileName(const std::string& path) {
  const std::optional<fs::path> parsed = PathOf(path);
  const std::string name = parsed ? Utf8(parsed->filename()) : std::string();
  return name.empty() ? path : name;
}

FileText ReadTextFile(const std::string& path, std::size_t maxBytes) {
  std::error_code error;
  const std::optional<fs::path> filePath = PathOf(path);
  if (!filePath) {
    return {std::nullopt, kNoName};
  }
  if (fs::is_directory(*filePath, error)) {
    return {std::nullopt, "it is a folder"};
  }
  errno = 0;
  File file(Open(*filePath, false));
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
  const std::optional<fs::path> parsed = PathOf(path);
  if (!parsed) {
    return kNoName;
  }
  const fs::path& target = *parsed;
  std::error_code error;
  if (fs::is_directory(target, error)) {
    return "it is a folder";
  }
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (!fs::is_directory(folder, error)) {
    return "the folder " + Utf8(folder) + " does not exist";
  }
  const fs::path temporary = TemporaryBeside(target);
  errno = 0;
  File file(Open(temporary, true));
  if (!file) {
    return "cannot write in the folder " + Utf8(folder) + ": " + Reason(errno);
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
