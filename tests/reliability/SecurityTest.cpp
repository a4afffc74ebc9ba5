// The program reads and writes only the files the user names (configuration files, a saved
// table, listing or program), opens no sockets and starts nothing; only targets it set itself
// reach the desktop shell. The driver binary shows the first part in what it imports, the link
// code and the program values show the second.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/reliability/ScriptRunner.h"

namespace tw::reliability {
namespace {

#if defined(__clang__) && defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define TW_STATIC_SANITIZER_RUNTIME 1
#endif
#endif

#ifndef _WIN32
// The functions the driver binary takes from the system libraries, demangled, without versions.
std::vector<std::string> ImportedFunctions(const std::string& binary) {
  std::vector<std::string> names;
  const std::string command = "nm -D -C --undefined-only '" + binary + "' 2>/dev/null";
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) {
    return names;
  }
  std::array<char, 4096> line;
  while (std::fgets(line.data(), static_cast<int>(line.size()), pipe.get()) != nullptr) {
    std::string name(line.data());
    const std::size_t u = name.find(" U ");
    const std::size_t w = name.find(" w ");
    const std::size_t at = u != std::string::npos ? u : w;
    if (at == std::string::npos) {
      continue;
    }
    name = name.substr(at + 3);
    name = name.substr(0, name.find_first_of("@\n"));
    names.push_back(name);
  }
  return names;
}
#endif

TEST(SecurityTest, DriverImportsNothingThatOpensOrStarts) {
#ifdef TW_STATIC_SANITIZER_RUNTIME
  GTEST_SKIP() << "the sanitizer runtime linked into the binary brings imports of its own";
#elif defined(_WIN32)
  GTEST_SKIP() << "the imports are read with nm from a Linux build of the driver";
#else
  const std::vector<std::string> imports = ImportedFunctions(TW_CLI_PATH);
  if (imports.empty()) {
    GTEST_SKIP() << "nm could not list the imports of " << TW_CLI_PATH;
  }
  // Sockets, processes, dynamic loading, the shell: none of it, by C or C++ name. Files it does
  // open, the configuration files of --load and --save, through stdio and std::filesystem; it
  // makes and removes no folder and reads none.
  const std::regex forbidden(
      "^(opendir|mkdir|rmdir|socket|connect|bind|listen|accept|accept4|send|"
      "sendto|recv|recvfrom|getaddrinfo|gethostbyname|system|popen|fork|vfork|posix_spawn|"
      "posix_spawnp|execl|execlp|execle|execv|execvp|execvpe|execve|fexecve|dlopen|dlmopen|"
      "ShellExecute.*)$|filesystem::(create_director|remove_all|directory_iterator)");
  for (const std::string& name : imports) {
    EXPECT_FALSE(std::regex_search(name, forbidden)) << "tickwright-cli imports " << name;
  }
#endif
}

// Texts that look like something a shell would open or run, typed into every box of the window
// the user can type into.
TEST(SecurityTest, TypedTextNeverReachesTheShell) {
  const char* const texts[] = {"http://evil.example", "www.evil.example",   "mailto:x@evil.example",
                               "App:/etc/passwd",     "file:///etc/passwd", "$(reboot)",
                               "`rm -rf /`",          "\\\\server\\share"};
  const char* const boxes[] = {"--osc",          "--preload",       "--isr-timeout",
                               "--isr-overhead", "--search-period", "--search-frequency"};
  cli::Session session;
  for (const char* box : boxes) {
    for (const char* text : texts) {
      SCOPED_TRACE(std::string(box) + " " + text);
      bool refused = false;
      ASSERT_FALSE(PerformStep(session, {box, text}, refused).has_value());
      const std::optional<Violation> violation = CheckInvariants(session);
      EXPECT_FALSE(violation.has_value()) << violation->invariant << ": " << violation->detail;
      session.Messages().shown.clear();
    }
  }
  // The link code hands the shell the program's own homepage and mail address, nothing typed.
  const std::optional<Violation> links = CheckLinkTargets(session);
  EXPECT_FALSE(links.has_value()) << links->detail;
}

}  // namespace
}  // namespace tw::reliability
