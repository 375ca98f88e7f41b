/*
 * Checks the .npy code from both ends: header bytes built for a shape are parsed back, and arrays
 * written to a temporary directory are read back and inspected byte by byte. Bad input, a missing
 * file and an unusable output path must each raise a Failure whose text starts with the path. The
 * tests share no state, as each one that touches the disk makes its own directory.
 */
#include "npy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "failure.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The total is the 10-byte prefix, the dict, space padding and a newline, rounded up to a multiple
// of 64. For (5,) that is 10 + 57 + 1 = 68, so 128; three 20-digit sizes give 10 + 119 + 1 = 130,
// so 192.
TEST(Npy, HeaderIsVersionOnePaddedTo64) {
  struct Case {
    std::vector<std::uint64_t> shape;
    const char *dict;
    std::size_t total;
  } cases[] = {
      {{12345, 4000, 3}, "{'descr': '<u2', 'fortran_order': False, 'shape': (12345, 4000, 3), }", 128},
      {{2, 3, 3}, "{'descr': '<u2', 'fortran_order': False, 'shape': (2, 3, 3), }", 128},
      {{5}, "{'descr': '<u2', 'fortran_order': False, 'shape': (5,), }", 128},
      {{18446744073709551615u, 18446744073709551615u, 18446744073709551615u},
       "{'descr': '<u2', 'fortran_order': False, 'shape': "
       "(18446744073709551615, 18446744073709551615, 18446744073709551615), }",
       192},
  };
  for (const auto &c : cases) {
    std::string header = npy_header(c.shape);
    ASSERT_EQ(header.size(), c.total) << c.dict;
    // The explicit length 8 keeps the trailing zero byte, which would otherwise end the string.
    EXPECT_EQ(header.substr(0, 8), std::string("\x93NUMPY\x01\x00", 8));
    // The length is little-endian. Without the unsigned casts a byte such as 182 (192 - 10) could
    // be sign-extended where char is signed.
    const std::size_t length = static_cast<unsigned char>(header[8]) | static_cast<unsigned char>(header[9]) << 8;
    EXPECT_EQ(length, c.total - 10);
    std::string dict = header.substr(10);
    EXPECT_EQ(dict.substr(0, std::string(c.dict).size()), c.dict);
    EXPECT_EQ(dict.back(), '\n');
    // The first non-space after the dict must be the final newline, so the padding is spaces only.
    EXPECT_EQ(dict.find_first_not_of(' ', std::string(c.dict).size()), dict.size() - 1);
    NpyLayout layout = parse_npy_header({reinterpret_cast<const std::uint8_t *>(header.data()), header.size()});
    EXPECT_EQ(layout.shape, c.shape);
    EXPECT_EQ(layout.data_offset, c.total);
  }
}

TEST(Npy, WrittenArraysReadBack) {
  TempDir dir;
  std::vector<std::uint16_t> samples(7 * 5 * 3);
  // The largest value is 104 * 613 + 1 = 63753, so no sample wraps and all differ.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint16_t>(i * 613 + 1);
  {
    NpyWriter writer(dir / "a.npy", {7, 5, 3}, 16);  // a buffer smaller than a row
    for (std::size_t row = 0; row < 7; ++row) writer.write({samples.data() + row * 15, 15});
    writer.close();
  }
  EXPECT_EQ(fs::file_size(dir / "a.npy"), 128u + 2 * samples.size());
  NpyArray back = read_npy(dir / "a.npy");
  EXPECT_EQ(back.shape, (std::vector<std::uint64_t>{7, 5, 3}));
  EXPECT_EQ(back.samples, samples);
  // Little-endian on disk.
  std::ifstream in(dir / "a.npy", std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Sample 1 is 614, stored as 102 then 2; the unequal bytes would expose a swapped order.
  EXPECT_EQ(bytes[128 + 2], samples[1] & 0xFF);
  EXPECT_EQ(bytes[128 + 3], samples[1] >> 8);
}

TEST(Npy, ReaderRejectsOtherArrays) {
  TempDir dir;
  // Writes the dict length as one byte and a zero, so a dict must stay under 256 bytes.
  auto with_dict = [&](const std::string &name, const std::string &dict, std::size_t sample_bytes) {
    std::string text = std::string("\x93NUMPY\x01\x00", 8);
    text += static_cast<char>(dict.size());
    text += '\0';
    text += dict + std::string(sample_bytes, '\0');
    return dir.write(name, text);
  };
  struct Case {
    fs::path path;
    const char *message;
  } cases[] = {
      {dir.write("text.npy", "hello world"), "invalid .npy header: not a .npy file"},
      {with_dict("f4.npy", "{'descr': '<f4', 'fortran_order': False, 'shape': (2,), }\n", 8),
       "invalid .npy header: samples are not little-endian unsigned 16-bit"},
      {with_dict("fortran.npy", "{'descr': '<u2', 'fortran_order': True, 'shape': (2,), }\n", 4),
       "invalid .npy header: samples are not in C order"},
      {with_dict("short.npy", "{'descr': '<u2', 'fortran_order': False, 'shape': (2, 3), }\n", 10),
       ".npy samples are cut short"},
      {with_dict("shape.npy", "{'descr': '<u2', 'fortran_order': False, 'shape': (2, x), }\n", 10),
       "invalid .npy header: invalid shape"},
  };
  for (const auto &c : cases) {
    try {
      read_npy(c.path);
      ADD_FAILURE() << c.path;
    } catch (const Failure &f) {
      EXPECT_EQ(f.what(), c.path.string() + ": " + c.message);
    }
  }
  try {
    read_npy(dir / "missing.npy");
    ADD_FAILURE();
  } catch (const Failure &f) {
    EXPECT_EQ(f.what(), (dir / "missing.npy").string() + ": No such file or directory");
  }
}

TEST(Npy, WriterReportsThePath) {
  TempDir dir;
  fs::create_directory(dir / "taken.npy");
  try {
    NpyWriter writer(dir / "taken.npy", {1, 1, 3}, 8192);
    ADD_FAILURE();
  } catch (const Failure &f) {
    EXPECT_EQ(f.what(), (dir / "taken.npy").string() + ": Is a directory");
  }
}

}  // namespace
}  // namespace korvel
