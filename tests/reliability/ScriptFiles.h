#pragma once

// The configuration files of the action sequences. A script names them without a folder
// ("a.json"), so that a reproducer replays anywhere; they all live in one folder of this
// process, which also holds a few hostile files from the start. Nothing outside it is read.

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "config/Configuration.h"

namespace tw::reliability {

// The files a sequence saves and then loads again.
inline constexpr std::array<std::string_view, 3> kSavedFiles = {"a.json", "b.json", "c.json"};
// Files no window takes, and one that is never there.
inline constexpr std::array<std::string_view, 6> kHostileFiles = {
    "truncated.json", "foreign.json", "future.json", "junk.json", "bad-value.json", "missing.json"};

namespace detail {

inline std::string ReplacedOnce(std::string text, std::string_view from, std::string_view to) {
  if (const std::size_t at = text.find(from); at != std::string::npos) {
    text.replace(at, from.size(), to);
  }
  return text;
}

class ScriptFolder {
 public:
  ScriptFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("tw-sequences-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
    config::Configuration defaults;
    for (int timer = 1; timer < 4; ++timer) {
      defaults.otherTimers[static_cast<std::size_t>(timer)].emplace();
    }
    const std::string good = config::WriteConfiguration(defaults);
    Put("truncated.json", good.substr(0, good.size() / 2));
    Put("foreign.json", "{\"format\": \"something-else\", \"version\": 1}\n");
    Put("future.json", ReplacedOnce(good, "\"version\": 1", "\"version\": 2"));
    Put("junk.json", std::string("\x00\xFF{\"format\"", 12));
    // Valid JSON of the format, with an ISR timeout the window cannot take.
    Put("bad-value.json", ReplacedOnce(good, "\"isrTimeout\": \"0\"", "\"isrTimeout\": \"99\""));
  }
  ~ScriptFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScriptFolder(const ScriptFolder&) = delete;
  ScriptFolder& operator=(const ScriptFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  void Put(std::string_view name, const std::string& text) {
    std::ofstream(path_ / name, std::ios::binary) << text;
  }

  std::filesystem::path path_;
};

}  // namespace detail

// The path of a script's file name; "" (which no file has) for anything but a plain name.
inline std::string ScriptFile(std::string_view name) {
  static const detail::ScriptFolder folder;
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string_view::npos || name.find('\0') != name.npos) {
    return {};
  }
  return (folder.Path() / name).string();
}

// Each sequence starts without saved files, so that a seed names one sequence.
inline void ForgetSavedFiles() {
  for (std::string_view name : kSavedFiles) {
    std::error_code ignored;
    std::filesystem::remove(ScriptFile(name), ignored);
  }
}

}  // namespace tw::reliability
