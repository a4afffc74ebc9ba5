#include "config/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tw::config {

namespace {

namespace fs = std::filesystem;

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

std::string Reason(int error) {
  return std::generic_category().message(error == 0 ? EIO : error);
}

// Why a file of this kind is no text file to read or replace; "" for a regular file.
std::string KindProblem(fs::file_type type) {
  switch (type) {
    case fs::file_type::regular:
      return {};
    case fs::file_type::directory:
      return "it is a folder";
    case fs::file_type::character:
    case fs::file_type::block:
      return "it is a device";
    case fs::file_type::fifo:
      return "it is a FIFO (a named pipe)";
    case fs::file_type::socket:
      return "it is a socket";
    default:
      return "it is not a regular file";
  }
}

// ---- the system's calls, on file descriptors ----

#ifdef _WIN32
using Stat = struct _stat64;
int OpenFile(const fs::path& path, int flags, int mode) {
  return _wopen(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, mode);
}
int StatOf(int fd, Stat& stat) {
  return _fstat64(fd, &stat);
}
fs::file_type TypeOf(const Stat& stat) {
  if ((stat.st_mode & _S_IFMT) == _S_IFREG) {
    return fs::file_type::regular;
  }
  if ((stat.st_mode & _S_IFMT) == _S_IFDIR) {
    return fs::file_type::directory;
  }
  // NUL, CON, COM1 and the like.
  return (stat.st_mode & _S_IFMT) == _S_IFCHR ? fs::file_type::character : fs::file_type::unknown;
}
long ReadSome(int fd, char* buffer, std::size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(size));
}
long WriteSome(int fd, const char* data, std::size_t size) {
  return _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
}
int Close(int fd) {
  return _close(fd);
}
int Flush(int fd) {
  return _commit(fd);
}
constexpr int kReadFlags = _O_RDONLY;
constexpr int kCreateFlags = _O_WRONLY | _O_CREAT | _O_EXCL;
constexpr int kOwnerOnly = _S_IREAD | _S_IWRITE;
#else
using Stat = struct stat;
int OpenFile(const fs::path& path, int flags, int mode) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}
int StatOf(int fd, Stat& stat) {
  return ::fstat(fd, &stat);
}
fs::file_type TypeOf(const Stat& stat) {
  switch (stat.st_mode & S_IFMT) {
    case S_IFREG:
      return fs::file_type::regular;
    case S_IFDIR:
      return fs::file_type::directory;
    case S_IFCHR:
      return fs::file_type::character;
    case S_IFBLK:
      return fs::file_type::block;
    case S_IFIFO:
      return fs::file_type::fifo;
    case S_IFSOCK:
      return fs::file_type::socket;
    default:
      return fs::file_type::unknown;
  }
}
long ReadSome(int fd, char* buffer, std::size_t size) {
  long got = -1;
  do {
    got = ::read(fd, buffer, size);
  } while (got < 0 && errno == EINTR);
  return got;
}
long WriteSome(int fd, const char* data, std::size_t size) {
  long put = -1;
  do {
    put = ::write(fd, data, size);
  } while (put < 0 && errno == EINTR);
  return put;
}
int Close(int fd) {
  return ::close(fd);
}
int Flush(int fd) {
  return ::fsync(fd);
}
// O_NONBLOCK: opening a FIFO would wait for a writer; the kind is checked before reading.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK;
// O_NOFOLLOW: a symbolic link planted at the temporary name is never followed.
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
constexpr int kOwnerOnly = S_IRUSR | S_IWUSR;
#endif

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      Close(fd_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return fd_; }
  // Closes now, for the error a full disk may show only here.
  bool CloseNow() {
    const int fd = fd_;
    fd_ = -1;
    return Close(fd) == 0;
  }

 private:
  int fd_;
};

// ---- writing ----

// The file a save replaces: the named one, or the one a symbolic link points to.
struct Target {
  fs::path path;
  bool exists = false;
  fs::perms permissions = fs::perms::none;
  std::string problem;
};

Target FindTarget(const fs::path& named) {
  Target target;
  target.path = named;
  std::error_code error;
  const fs::file_status own = fs::symlink_status(named, error);
  if (error && error != std::errc::no_such_file_or_directory) {
    target.problem = error.message();
    return target;
  }
  if (fs::is_symlink(own)) {
    // As editors do: the link stays, the file it points to gets the text.
    target.path = fs::canonical(named, error);
    if (error) {
      target.problem = "it is a symbolic link to a file that does not exist";
      return target;
    }
  }
  const fs::file_status status = fs::status(target.path, error);
#ifdef _WIN32
  // NUL, CON, COM1 and the like are no files to the file system, but open as devices.
  if (!fs::exists(status)) {
    Descriptor device(OpenFile(target.path, kReadFlags, 0));
    Stat stat{};
    if (device.Get() >= 0 && StatOf(device.Get(), stat) == 0 &&
        TypeOf(stat) != fs::file_type::regular) {
      target.exists = true;
      target.problem = KindProblem(TypeOf(stat));
      return target;
    }
  }
#endif
  if (!fs::exists(status)) {
    if (!target.path.has_filename()) {
      target.problem = "it names a folder (the name ends in a separator)";
    }
    return target;
  }
  target.exists = true;
  target.problem = KindProblem(status.type());
  if (!target.problem.empty()) {
    return target;
  }
  target.permissions = status.permissions();
  constexpr fs::perms kWrite =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  bool writable = (target.permissions & kWrite) != fs::perms::none;
#ifndef _WIN32
  writable = writable && ::access(target.path.c_str(), W_OK) == 0;
#endif
  if (!writable) {
    target.problem = "it is write-protected";
  }
  return target;
}

// A new file in `folder` that no one else has: a random name, created exclusively; another
// name is tried while one is taken.
int CreateTemporary(const fs::path& folder, fs::path& temporary, int& reason) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::uint64_t tag = (std::uint64_t{random()} << 32) ^ random();
    char name[40];
    std::snprintf(name, sizeof name, ".tickwright-%016llx.tmp",
                  static_cast<unsigned long long>(tag));
    temporary = folder / name;
    const int fd = OpenFile(temporary, kCreateFlags, kOwnerOnly);
    if (fd >= 0 || errno != EEXIST) {
      reason = errno;
      return fd;
    }
  }
  reason = EEXIST;
  return -1;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const long put = WriteSome(fd, text.data(), text.size());
    if (put <= 0) {
      if (put == 0) {
        errno = ENOSPC;
      }
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// The permissions of the new file: the old file's, or for a new file what the process's mask
// leaves of read and write for all, as any other program's new file has.
bool SetPermissions(int fd, const Target& target) {
#ifdef _WIN32
  (void)fd;
  (void)target;
  return true;
#else
  mode_t mode = static_cast<mode_t>(target.permissions) & 0777;
  if (!target.exists) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  return ::fchmod(fd, mode) == 0;
#endif
}

bool Replace(const fs::path& temporary, const fs::path& target, int& reason) {
#ifdef _WIN32
  if (MoveFileExW(temporary.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    switch (GetLastError()) {
      case ERROR_ACCESS_DENIED:
      case ERROR_SHARING_VIOLATION:
        reason = EACCES;
        break;
      case ERROR_DISK_FULL:
        reason = ENOSPC;
        break;
      default:
        reason = EIO;
    }
    return false;
  }
  return true;
#else
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    reason = errno;
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const int folder = OpenFile(target.parent_path().empty() ? fs::path(".") : target.parent_path(),
                              O_RDONLY | O_DIRECTORY, 0);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
#endif
}

}  // namespace

std::string FileName(const std::string& path) {
  const std::optional<fs::path> parsed = PathOf(path);
  const std::string name = parsed ? Utf8(parsed->filename()) : std::string();
  return name.empty() ? path : name;
}

FileText ReadTextFile(const std::string& path, std::size_t maxBytes) {
  const std::optional<fs::path> filePath = PathOf(path);
  if (!filePath) {
    return {std::nullopt, kNoName};
  }
  errno = 0;
  Descriptor file(OpenFile(*filePath, kReadFlags, 0));
  if (file.Get() < 0) {
    // Windows does not open a folder as a file at all.
    std::error_code ignored;
    return {std::nullopt, fs::is_directory(*filePath, ignored) ? "it is a folder" : Reason(errno)};
  }
  Stat stat{};
  if (StatOf(file.Get(), stat) != 0) {
    return {std::nullopt, Reason(errno)};
  }
  if (std::string problem = KindProblem(TypeOf(stat)); !problem.empty()) {
    return {std::nullopt, problem};
  }
#ifndef _WIN32
  // A regular file never blocks; the flag goes for the read to take the whole file.
  ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
#endif
  std::string text;
  char buffer[65536];
  while (true) {
    const long got = ReadSome(file.Get(), buffer, sizeof buffer);
    if (got < 0) {
      return {std::nullopt, Reason(errno)};
    }
    if (got == 0) {
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > maxBytes) {
      return {std::nullopt, "it is too large (more than " + std::to_string(maxBytes) + " bytes)"};
    }
  }
  return {std::move(text), {}};
}

std::string WriteTextFile(const std::string& path, std::string_view text) {
  if (path.empty()) {
    return "no file name";
  }
  const std::optional<fs::path> parsed = PathOf(path);
  if (!parsed) {
    return kNoName;
  }
  const Target target = FindTarget(*parsed);
  if (!target.problem.empty()) {
    return target.problem;
  }
  const fs::path folder =
      target.path.parent_path().empty() ? fs::path(".") : target.path.parent_path();
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    return "the folder " + Utf8(folder) + " does not exist";
  }
  fs::path temporary;
  int reason = 0;
  Descriptor file(CreateTemporary(folder, temporary, reason));
  if (file.Get() < 0) {
    return "cannot write in the folder " + Utf8(folder) + ": " + Reason(reason);
  }
  // A full disk or a file size limit shows in the write, the flush to the disk or the close.
  errno = 0;
  bool written =
      WriteAll(file.Get(), text) && SetPermissions(file.Get(), target) && Flush(file.Get()) == 0;
  reason = errno;
  if (!file.CloseNow() && written) {
    written = false;
    reason = errno;
  }
  if (written && Replace(temporary, target.path, reason)) {
    return {};
  }
  fs::remove(temporary, error);
  return Reason(reason);
}

std::string WithLineEnds(std::string_view text, bool crlf) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;  // the LF that follows writes the line end
    }
    if (text[i] == '\n') {
      out += crlf ? "\r\n" : "\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace tw::config
