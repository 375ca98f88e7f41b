/*
 * Tests mapping of real files in a temporary folder: the bytes, the lookup of address ranges while
 * a mapping lives and after it goes, and the failure texts.
 */
#include "mapped_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "failure_text.h"
#include "temp_dir.h"

namespace korvel {
namespace {

void write_text(const std::filesystem::path &path, const std::string &text) {
  // The temporary stream is destroyed at the end of the statement, so the bytes are in the file
  // before the caller maps it.
  std::ofstream(path, std::ios::binary) << text;
}

TEST(MappedFile, MapsTheWholeFileAndKnowsItsBytesWhileItLives) {
  testing::TempDir dir;
  const std::string text(10000, 'k');
  write_text(dir / "ribbon", text);
  // Heap memory of the same size, which must not count as a mapping.
  std::vector<std::uint8_t> own(10000, 1);
  const std::uint8_t *first = nullptr;
  {
    const auto mapped = map_file(dir / "ribbon");
    const std::span<const std::uint8_t> bytes = mapped->bytes();
    ASSERT_EQ(bytes.size(), text.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    // Outlives the mapping as an address only; the lookup after the block is not meant to read
    // through it.
    first = bytes.data();
    EXPECT_TRUE(in_file_mapping(first, bytes.size()));
    EXPECT_TRUE(in_file_mapping(first + 100, bytes.size() - 100));
    EXPECT_FALSE(in_file_mapping(first + 100, bytes.size() - 99));  // runs past its end
    EXPECT_FALSE(in_file_mapping(own.data(), own.size()));
  }
  EXPECT_FALSE(in_file_mapping(first, 1));  // unmapped with its last reference
}

TEST(MappedFile, AnEmptyFileMapsToNoBytes) {
  testing::TempDir dir;
  write_text(dir / "empty", "");
  EXPECT_TRUE(map_file(dir / "empty")->bytes().empty());
}

TEST(MappedFile, FailuresNameTheFileAndTheSystemsReason) {
  testing::TempDir dir;
  EXPECT_EQ(testing::failure_text([&] { map_file(dir / "missing"); }),
            (dir / "missing").string() + ": No such file or directory");
  EXPECT_EQ(testing::failure_text([&] { map_file(dir.path()); }), dir.path().string() + ": Is a directory");
  // Nobody opens the other end, so an open that waited would hang the test.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(testing::failure_text([&] { map_file(dir / "fifo"); }), (dir / "fifo").string() + ": not a regular file");
}

}  // namespace
}  // namespace korvel
