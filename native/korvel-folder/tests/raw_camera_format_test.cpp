// Raws of a camera's own format, which the decoder reads its own way: a
// file cut short, or whose header claims a larger picture than the file
// holds, is refused by name before or while it is unpacked, never opened
// as what the decoder's buffers held; a header whose directory offset sends
// the decoder's open astray is answered at once; a file too short for any
// header says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "dng.h"
#include "raw_ending.h"
#include "temp_dir.h"

// A namespace of its own: the suite's files are built as one unit.
namespace korvel::raw_camera_format {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using namespace korvel::testing;
using Bytes = std::vector<std::uint8_t>;

void put(Bytes &file, std::size_t at, std::uint32_t v, int size) {
  if (file.size() < at + size) file.resize(at + size, 0);
  for (int i = 0; i < size; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A phone camera's raw as the decoder knows it: the "NOKIARAW" header, at
// byte 300 where its samples start, their byte count and the picture's
// width and height, then a mosaic of 8-bit samples from byte 512.
constexpr std::uint32_t kSamplesAt = 512;
Bytes phone_raw(std::uint32_t width, std::uint32_t height, std::uint32_t byte_count, std::size_t samples) {
  Bytes file(kSamplesAt, 0);
  const std::string magic = "NOKIARAW";
  std::copy(magic.begin(), magic.end(), file.begin());
  put(file, 300, kSamplesAt, 4);
  put(file, 304, byte_count, 4);
  put(file, 308, width, 2);
  put(file, 310, height, 2);
  for (std::size_t i = 0; i < samples; ++i) file.push_back(static_cast<std::uint8_t>(16 + (i * 7 + i / width * 3) % 200));
  return file;
}

// A medium-format back's header whose second directory (the one it looks
// for its body's serial number in) lies past the end of the file: the
// decoder reads its entry count there, all ones, and walks that many
// entries, each read past the end answered at once.
Bytes back_header_astray() {
  Bytes file;
  const std::string magic = "IIII";
  std::copy(magic.begin(), magic.end(), std::back_inserter(file));
  put(file, 4, 0x52617700, 4);  // "Raw" after a byte
  put(file, 8, 16, 4);          // the first directory
  put(file, 16, 1, 4);          // of one entry
  put(file, 24, 0x0110, 4);     // where the second directory's header is
  put(file, 32, 0, 4);
  put(file, 36, 0x7FFFFF00, 4);
  file.resize(256, 0);
  return file;
}

std::string ending_text(const fs::path &path, const Bytes &bytes) {
  syn::write_file(path, bytes);
  const RawEnding ending = raw_ending(path);
  return ending.samples ? "a picture" : ending.text;
}

TEST(RawCameraFormat, AWholeRawOpensAndOneCutShortOrClaimingMoreIsRefusedByName) {
  TempDir dir;
  constexpr std::uint32_t w = 64, h = 48;
  const fs::path path = dir / "a.nrw";
  syn::write_file(path, phone_raw(w, h, w * h, w * h));
  const RawEnding whole = raw_ending(path);
  ASSERT_TRUE(whole.samples) << whole.text;
  EXPECT_EQ(whole.samples->size(), std::size_t{w} * h * 3);
  EXPECT_GT(*std::max_element(whole.samples->begin(), whole.samples->end()), 0);

  const std::string cut = path.string() + ": the file is cut short: its raw data end before its picture does";
  const struct {
    const char *what;
    Bytes bytes;
    std::string text;
  } cases[] = {
      {"cut at 90 %", phone_raw(w, h, w * h, w * h * 9 / 10), cut},
      {"cut at half", phone_raw(w, h, w * h, w * h / 2), cut},
      {"cut at 10 %", phone_raw(w, h, w * h, w * h / 10), cut},
      {"its samples cut to 22 bytes", phone_raw(w, h, w * h, 22),
       path.string() + ": its header claims a picture of 64 x 48 photosites, more than its 22 bytes of raw data can "
                       "hold"},
      {"a byte count more than twice its picture's, which the decoder's parser refuses",
       phone_raw(w, h, 3 * w * h, w * h),
       path.string() + ": the raw's header does not hold together: it is damaged, or the file is no raw the road "
                       "reads"},
      {"a picture of 16000 x 16000 claimed over its 3072 samples", phone_raw(16000, 16000, 16000u * 16000u, w * h),
       path.string() + ": its header claims a picture of 16000 x 16000 photosites, more than its 3072 bytes of raw "
                       "data can hold"},
  };
  for (const auto &c : cases) EXPECT_EQ(ending_text(path, c.bytes), c.text) << c.what;
}

TEST(RawCameraFormat, AHeaderThatSendsTheOpenAstrayIsAnsweredAtOnce) {
  TempDir dir;
  const fs::path path = dir / "a.iiq";
  EXPECT_EQ(ending_text(path, back_header_astray()),
            path.string() + ": the raw's header points past the end of the file again and again: the file is cut "
                            "short or its header is damaged");
}

// Files shorter than any raw's header, whatever they start with, are told
// that they are cut short or no raw the road reads, not an input/output
// error.
TEST(RawCameraFormat, AFileShorterThanItsHeaderSaysSo) {
  TempDir dir;
  const auto bytes_of = [](const std::string &text, std::size_t size) {
    Bytes b(text.begin(), text.end());
    b.resize(size, 0);
    return b;
  };
  const struct {
    const char *name;
    Bytes bytes;
  } cases[] = {
      {"a.crw", bytes_of("II\x1a\0\0\0HEAPCCDR", 22)},
      {"a.mrw", bytes_of(std::string("\0MRM\0\0\0\x20\0PRD\0\0\0\x18", 16), 40)},
      {"a.nef", bytes_of("old compact", 60)},
  };
  for (const auto &c : cases) {
    const fs::path path = dir / c.name;
    EXPECT_EQ(ending_text(path, c.bytes),
              path.string() + ": the file ends inside its header: it is cut short, or no raw the road reads")
        << c.name;
  }
}

}  // namespace
}  // namespace korvel::raw_camera_format
