/*
 * Exercises regular-file reading and opening on real files, pipes, links and folders made in a
 * temporary directory. Successful reads are compared by content or size, refusals by their exact
 * text. The same refusal table serves both reading and opening to write, so the two must word
 * their failures alike.
 */
#include "regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "failure_text.h"
#include "temp_dir.h"

namespace korvel {
namespace {

std::string text_of(const std::vector<std::uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(RegularFile, ReadsAFileWholeOrUpToTheLimit) {
  testing::TempDir dir;
  const std::string text(200000, 'k');
  dir.write("file", text);
  std::filesystem::create_symlink(dir / "file", dir / "link");
  EXPECT_EQ(text_of(read_regular_file(dir / "file")), text);
  EXPECT_EQ(text_of(read_regular_file(dir / "link")), text);
  // A limit below the file's size shortens the result to 70000 of the 200000 bytes and is not a
  // failure.
  EXPECT_EQ(read_regular_file(dir / "file", 70000).size(), 70000u);
  // An empty file is a valid read with an empty result.
  EXPECT_TRUE(read_regular_file(dir.write("empty")).empty());
}

// None of these may hold the caller: each is refused at once, for reading
// and for writing.
TEST(RegularFile, RefusesWhatIsNotARegularFileWithoutWaiting) {
  testing::TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir / "read fifo").c_str(), 0600), 0);
  // O_NONBLOCK also lets this open return although the pipe has no writer yet.
  const int reader = ::open((dir / "read fifo").c_str(), O_RDONLY | O_NONBLOCK);  // a writer's open then succeeds
  ASSERT_GE(reader, 0);
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink(dir / "fifo", dir / "link to a fifo");
  // The two pipes differ for a writer: a non-blocking open for writing fails with ENXIO while
  // nobody reads, and succeeds once a reader exists. Both must still end in the same reason.
  struct Case {
    std::filesystem::path path;
    std::string reason;
  } cases[] = {{dir / "fifo", "not a regular file"},
               {dir / "read fifo", "not a regular file"},
               {dir / "link to a fifo", "not a regular file"},
               {"/dev/zero", "not a regular file"},
               {dir / "folder", "Is a directory"},
               {dir / "missing", "No such file or directory"}};
  for (const Case &c : cases) {
    // The text carries the path as the caller gave it, so the link case names the link and not the
    // pipe behind it.
    const std::string expected = c.path.string() + ": " + c.reason;
    EXPECT_EQ(testing::failure_text([&] { read_regular_file(c.path); }), expected);
    if (c.path == dir / "missing") continue;  // writing creates it
    EXPECT_EQ(testing::failure_text([&] { open_regular_file(c.path, O_WRONLY | O_CREAT | O_TRUNC, 0666); }), expected);
  }
  ::close(reader);
}

TEST(RegularFile, OpensToWriteAndCreates) {
  testing::TempDir dir;
  // The caller owns the returned descriptor and closes it.
  const int fd = open_regular_file(dir / "new", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_EQ(::write(fd, "abc", 3), 3);
  ::close(fd);
  EXPECT_EQ(text_of(read_regular_file(dir / "new")), "abc");
}

}  // namespace
}  // namespace korvel
