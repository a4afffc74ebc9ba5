// Reading and saving the files the user names, in a folder of its own for each test: a save is
// whole or nothing and replaces only a regular file it may write; a read never waits on a FIFO
// or a device. The hostile scenes of a save are tests/app/ConfigurationDriverTest.cpp's.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "config/TextFile.h"

namespace tw::config {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder =
        fs::temp_directory_path() /
        ("tickwright-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path Put(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name, std::ios::binary) << text;
    return folder / name;
  }
  // Every entry of the folder: a save leaves nothing of its own behind.
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
  }

  fs::path folder;
};

TEST_F(TextFileTest, WritesTheTextByteForByteAndReplacesAnOldFile) {
  const fs::path file = folder / "timer0.asm";
  const std::string program = "\tlist p=16f877a\n\tend\n\xC2\xB5s\r\n";
  EXPECT_EQ(WriteTextFile(file.string(), program), "");
  EXPECT_EQ(Read(file), program);

  EXPECT_EQ(WriteTextFile(file.string(), "shorter\n"), "");
  EXPECT_EQ(Read(file), "shorter\n");
  EXPECT_EQ(ReadTextFile(file.string(), 100).text, "shorter\n");
  EXPECT_EQ(Entries(), 1u);
}

// A name as long as the file system allows saves: the temporary name is short whatever the
// target's.
TEST_F(TextFileTest, ANameThatFitsTheFileSystemSaves) {
  const fs::path file = folder / (std::string(245, 'n') + ".json");
  EXPECT_EQ(WriteTextFile(file.string(), "long\n"), "");
  EXPECT_EQ(Read(file), "long\n");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(TextFileTest, RefusesWhatItCannotWriteAndChangesNothing) {
  const fs::path kept = Put("kept.c", "old\n");
  const struct {
    const char* name;
    std::string path;
    std::string problem;
  } cases[] = {
      {"no name", "", "no file name"},
      {"a folder", folder.string(), "it is a folder"},
      {"a folder's name with its separator", (folder / "sub/").string(),
       "it names a folder (the name ends in a separator)"},
      {"a folder that does not exist", (folder / "missing" / "x.asm").string(), "does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string problem = WriteTextFile(c.path, "new\n");
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
  EXPECT_EQ(Read(kept), "old\n");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(TextFileTest, RefusesAWriteProtectedFile) {
  const fs::path kept = Put("kept.json", "old\n");
  fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(WriteTextFile(kept.string(), "new\n"), "it is write-protected");
  fs::permissions(kept, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(Read(kept), "old\n");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(TextFileTest, ReadsOnlyRegularFiles) {
  EXPECT_EQ(ReadTextFile(folder.string(), 100).problem, "it is a folder");
  EXPECT_NE(ReadTextFile((folder / "missing").string(), 100).problem, "");
  EXPECT_EQ(ReadTextFile(Put("big", std::string(101, 'x')).string(), 100).problem,
            "it is too large (more than 100 bytes)");
}

#ifndef _WIN32
TEST_F(TextFileTest, ReadingAFifoOrADeviceDoesNotWait) {
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
  EXPECT_EQ(ReadTextFile((folder / "pipe").string(), 100).problem, "it is a FIFO (a named pipe)");
  EXPECT_EQ(ReadTextFile("/dev/zero", 100).problem, "it is a device");
}
#endif

TEST(WithLineEnds, WritesEachLineEndAsAsked) {
  EXPECT_EQ(WithLineEnds("a\r\nb\nc", true), "a\r\nb\r\nc");
  EXPECT_EQ(WithLineEnds("a\r\nb\nc\r", false), "a\nb\nc\r");
}

}  // namespace
}  // namespace tw::config
