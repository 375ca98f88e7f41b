// The text stream that reads through the file layer.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "DroskFileInputStream.h"
#include "special_files.h"
#include "temp_dir.h"

namespace drosk_file_input_stream_test {

using namespace drosk_platform;

// A regular file is read as std::ifstream reads it: lines, then numbers,
// across more than one buffer's worth, to the end of the file.
TEST(DroskFileInputStream, ReadsARegularFileAsATextStream) {
  korvel::testing::TempDir dir;
  const std::string longLine(20000, 'x');
  const std::string path = dir.write("text", "first line\n" + longLine + "\n12 -3.5 tail").string();
  FileInputStream in(path);
  ASSERT_TRUE(in.is_open());
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "first line");
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, longLine);
  int whole = 0;
  double real = 0;
  std::string word;
  EXPECT_TRUE(in >> whole >> real >> word);
  EXPECT_EQ(whole, 12);
  EXPECT_EQ(real, -3.5);
  EXPECT_EQ(word, "tail");
  EXPECT_FALSE(in >> word);
  EXPECT_TRUE(in.eof());
  EXPECT_FALSE(in.bad());
}

// What is not a regular file is not opened, and at once: the stream is
// failed from the start, nothing is read, and the last error says what the
// name is; a FIFO that nobody writes does not hold the open.
TEST(DroskFileInputStream, WhatIsNotARegularFileIsRefusedAtOnce) {
  korvel::testing::TempDir dir;
  korvel::testing::SpecialFiles special(dir.path());
  const struct {
    std::filesystem::path path;
    std::uint32_t code;
  } cases[] = {
      {special.fifo, kNotARegularFile},   {special.fifo_link, kNotARegularFile}, {special.socket, kNotARegularFile},
      {"/dev/null", kNotARegularFile},    {special.folder, EISDIR},              {dir / "missing", ENOENT},
  };
  for (const auto &c : cases) {
    setLastErrorCode(0);
    FileInputStream in(c.path.string());
    EXPECT_EQ(lastErrorCode(), c.code) << c.path;
    EXPECT_FALSE(in.is_open()) << c.path;
    EXPECT_TRUE(in.fail()) << c.path;
    std::string line;
    EXPECT_FALSE(std::getline(in, line)) << c.path;
    EXPECT_EQ(line, "") << c.path;
  }
  EXPECT_FALSE(special.released());
}

}  // namespace drosk_file_input_stream_test
