/*
 * Writes byte patterns through write_uncached to descriptors the tests open themselves, then reads
 * the files back to compare them. The caller keeps ownership of the descriptor: its status flags
 * must come back unchanged, and the tests close it after the call.
 */
#include "uncached_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "failure.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> file_bytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators take the bytes raw, so whitespace values are not skipped.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> counting_bytes(std::size_t size, std::uint8_t from) {
  std::vector<std::uint8_t> bytes(size);
  // The i / 251 term breaks the 256-byte period of i × 7: bytes 4096 apart differ by 16 or 17, so
  // a block written in another's place shows.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(from + i * 7 + i / 251);
  return bytes;
}

// The file holds the parts' bytes and nothing else, whatever their sizes
// against the chunk and the disk's blocks, on the test's folder (which takes
// direct writes here) and in memory's file system (which may not).
TEST(UncachedWrite, FileIsThePartsBytesExactly) {
  struct Case {
    std::size_t head, body, chunk;
  };
  // The totals fall on and around block edges: 0, 140, exactly 4096, and 140 + 3 × 4096 + 1 =
  // 12429, which leaves 4237 bytes after one chunk of 8192.
  const Case cases[] = {{140, 0, 4096},          {0, 0, 4096},           {140, 4096 - 140, 4096},
                        {140, 4096, 4096},        {140, 3 * 4096 + 1, 8192}, {4096, 5 * 4096, 8192},
                        {140, 1000003, kUncachedChunk}};
  testing::TempDir dir;
  std::vector<fs::path> folders = {dir.path()};
  if (fs::is_directory("/dev/shm")) folders.push_back("/dev/shm");
  for (const fs::path &folder : folders) {
    for (const Case &c : cases) {
      SCOPED_TRACE(folder.string() + " head " + std::to_string(c.head) + " body " + std::to_string(c.body) +
                   " chunk " + std::to_string(c.chunk));
      const std::vector<std::uint8_t> head = counting_bytes(c.head, 1), body = counting_bytes(c.body, 99);
      // /dev/shm is shared between processes, so the process id keeps runs at the same time off
      // each other's file.
      const fs::path path = folder / ("uncached-" + std::to_string(::getpid()) + ".bin");
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      ASSERT_GE(fd, 0);
      const int flags = ::fcntl(fd, F_GETFL);
      write_uncached(fd, path, {head, body}, c.chunk);
      EXPECT_EQ(::fcntl(fd, F_GETFL), flags);  // the caller's descriptor as it was
      ::close(fd);
      std::vector<std::uint8_t> expected = head;
      expected.insert(expected.end(), body.begin(), body.end());
      EXPECT_EQ(file_bytes(path), expected);
      fs::remove(path);
    }
  }
}

TEST(UncachedWrite, FailureNamesTheFileAndTheSystemText) {
  testing::TempDir dir;
  const fs::path path = dir.write("read-only.bin", "x");
  // A descriptor opened for reading only makes the write fail with EBADF. The path passed below
  // differs from the opened file's, which shows that the message takes its name from the argument.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const std::vector<std::uint8_t> bytes(10, 1);
  try {
    write_uncached(fd, "picture.tif", {bytes});
    ADD_FAILURE() << "no failure";
  } catch (const Failure &failure) {
    EXPECT_STREQ(failure.what(), "picture.tif: Bad file descriptor");
  }
  ::close(fd);
}

}  // namespace
}  // namespace korvel
