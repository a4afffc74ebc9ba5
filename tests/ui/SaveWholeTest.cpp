// Saving a file whole or not at all, in a folder of its own for each test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ui/SaveWhole.h"

namespace tw::ui {
namespace {

namespace fs = std::filesystem;

class SaveWholeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder =
        fs::temp_directory_path() /
        ("tickwright-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Every file of the folder: a save leaves nothing of its own behind.
  std::size_t Files() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
  }

  fs::path folder;
};

TEST_F(SaveWholeTest, WritesTheTextByteForByteAndReplacesAnOldFile) {
  const fs::path file = folder / "timer0.asm";
  const std::string program = "\tlist p=16f877a\n\tend\n\xC2\xB5s\r\n";
  EXPECT_EQ(SaveWhole(file.string(), program), "");
  EXPECT_EQ(Read(file), program);

  EXPECT_EQ(SaveWhole(file.string(), "shorter\n"), "");
  EXPECT_EQ(Read(file), "shorter\n");
  EXPECT_EQ(Files(), 1u);
}

TEST_F(SaveWholeTest, RefusesWhatItCannotWriteAndChangesNothing) {
  const fs::path kept = folder / "kept.c";
  ASSERT_EQ(SaveWhole(kept.string(), "old\n"), "");

  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"no name", ""},
      {"a folder", folder.string()},
      {"a folder that does not exist", (folder / "missing" / "x.asm").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(SaveWhole(c.path, "new\n"), "");
  }
  EXPECT_EQ(Read(kept), "old\n");
  EXPECT_EQ(Files(), 1u);
}

}  // namespace
}  // namespace tw::ui
