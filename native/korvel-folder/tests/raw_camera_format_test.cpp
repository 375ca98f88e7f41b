// Raws of a camera's own format, which the decoder reads its own way: a
// file cut short, or whose header claims a larger picture than the file
// holds, is refused by name before or while it is unpacked, never opened
// as what the decoder's buffers held; a whole one opens whatever byte
// count its header gives; a picture its loader leaves unwritten is refused;
// a header whose directory offset sends the decoder's open astray is
// answered at once; a file too short for any header says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "camera_headers.h"
#include "cr3_file.h"
#include "decoder_team.h"
#include "dng.h"
#include "heap_fill.h"
#include "lossless_jpeg.h"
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

// A medium-format back's header whose directory's entries (its body's
// serial number, again and again) all point past the end of the file: the
// decoder reads each there, one after another, as many times as the
// directory says, each read past the end answered at once.
Bytes back_header_astray() {
  constexpr std::uint32_t kEntries = 5000, kDirectoryAt = 16;
  Bytes file;
  const std::string magic = "IIII";
  std::copy(magic.begin(), magic.end(), std::back_inserter(file));
  put(file, 4, 0x52617700, 4);  // "Raw" after a byte
  put(file, 8, kDirectoryAt, 4);
  put(file, kDirectoryAt, kEntries, 4);
  for (std::uint32_t i = 0; i < kEntries; ++i) {
    const std::size_t entry = kDirectoryAt + 8 + 16 * i;
    put(file, entry, 0x0102, 4);      // the body's serial number
    put(file, entry + 4, 1, 4);       // of bytes,
    put(file, entry + 8, 16, 4);      // 16 of them,
    put(file, entry + 12, 0x7FFFFF00, 4);  // far past the end
  }
  return file;
}

// A little-endian TIFF-like directory of `entries` (tag, type, count,
// value: the value itself, or bytes written after the directory) at byte
// `at` of `file`, linking to `next`; returns where its values end.
struct DirectoryEntry {
  std::uint16_t tag, type;
  std::uint32_t count, value;
  std::string bytes = {};
};
std::size_t put_directory(Bytes &file, std::size_t at, const std::vector<DirectoryEntry> &entries,
                          std::uint32_t next = 0) {
  std::size_t values = at + 2 + 12 * entries.size() + 4;
  put(file, at, static_cast<std::uint32_t>(entries.size()), 2);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DirectoryEntry &e = entries[i];
    const std::size_t entry = at + 2 + 12 * i;
    put(file, entry, e.tag, 2);
    put(file, entry + 2, e.type, 2);
    put(file, entry + 4, e.count, 4);
    if (e.bytes.empty()) {
      put(file, entry + 8, e.value, 4);
      continue;
    }
    put(file, entry + 8, static_cast<std::uint32_t>(values), 4);
    if (file.size() < values + e.bytes.size()) file.resize(values + e.bytes.size(), 0);
    std::copy(e.bytes.begin(), e.bytes.end(), file.begin() + values);
    values += (e.bytes.size() + 1) / 2 * 2;
  }
  put(file, at + 2 + 12 * entries.size(), next, 4);
  return values;
}
DirectoryEntry ascii(std::uint16_t tag, const std::string &text) {
  return {tag, 2, static_cast<std::uint32_t>(text.size() + 1), 0, text + std::string(1, '\0')};
}

// A compact camera's RW2 as the decoder knows it: the maker's header ("IIU"
// and a directory of its own sizes), its raw data at byte 512 as 12-bit
// samples packed ten to 16 bytes, in blocks of 16,384 bytes that its loader
// reads in two reads, the block's last 8,200 bytes first, then its first
// 8,184. The data fill whole blocks; the header's strip byte count is
// `byte_count`.
constexpr std::uint32_t kRw2DataAt = 512, kRw2Block = 16384, kRw2LastRead = 8200;
std::uint16_t rw2_sample(std::uint32_t x, std::uint32_t y) {
  return static_cast<std::uint16_t>(200 + (x * 7 + y * 13 + (x & 1) * 900 + (y & 1) * 1500) % 2400);
}
// The maker's header of an RW2 ("IIU" and a directory of its own sizes)
// over raw data at byte 512: the raw's size, its samples' `bits`, the
// maker's `coding`, the camera's `model`, the strip's byte count and `more`
// entries of the coding's own; the picture the raw's first `picture_rows`
// rows and `picture_columns` columns (all of them when 0).
Bytes rw2_header(std::uint32_t width, std::uint32_t height, std::uint32_t coding, const std::string &model,
                 std::uint32_t byte_count, const std::vector<DirectoryEntry> &more = {}, std::uint32_t bits = 12,
                 std::uint32_t picture_rows = 0, std::uint32_t picture_columns = 0) {
  Bytes file(kRw2DataAt, 0);
  const std::string magic = "IIU";
  std::copy(magic.begin(), magic.end(), file.begin());
  put(file, 4, 8, 4);
  std::vector<DirectoryEntry> entries = {
      {1, 7, 4, 0x30333130},  // the raw format's version, "0130", which names the maker's tags
      {2, 3, 1, width},
      {3, 3, 1, height},
      {4, 3, 1, 0},
      {5, 3, 1, 0},
      {6, 3, 1, picture_rows != 0 ? picture_rows : height},
      {7, 3, 1, picture_columns != 0 ? picture_columns : width},
      {9, 3, 1, 1},
      {10, 3, 1, bits},
      {45, 3, 1, coding},
      ascii(271, "Panasonic"),
      ascii(272, model),
      {279, 4, 1, byte_count},
      {280, 4, 1, kRw2DataAt}};
  entries.insert(entries.end(), more.begin(), more.end());
  put_directory(file, 8, entries);
  return file;
}
Bytes rw2(std::uint32_t width, std::uint32_t height, std::uint32_t byte_count) {
  Bytes packed;
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; x += 10) {
      std::uint8_t group[16] = {};
      for (int pair = 0; pair < 5; ++pair) {
        const std::uint16_t a = rw2_sample(x + 2 * pair, y), b = rw2_sample(x + 2 * pair + 1, y);
        group[3 * pair] = static_cast<std::uint8_t>(a);
        group[3 * pair + 1] = static_cast<std::uint8_t>(a >> 8 | (b & 0xF) << 4);
        group[3 * pair + 2] = static_cast<std::uint8_t>(b >> 4);
      }
      packed.insert(packed.end(), std::begin(group), std::end(group));
    }
  packed.resize((packed.size() + kRw2Block - 1) / kRw2Block * kRw2Block, 0);
  Bytes file = rw2_header(width, height, 5, "DMC-LX3", byte_count);
  for (std::size_t block = 0; block < packed.size(); block += kRw2Block) {
    const auto first = packed.begin() + static_cast<std::ptrdiff_t>(block);
    file.insert(file.end(), first + kRw2LastRead, first + kRw2Block);
    file.insert(file.end(), first, first + kRw2LastRead);
  }
  return file;
}

// A Panasonic RW2 of the maker's sixth or seventh `coding` with samples of
// `bits` (the maker's header as `rw2`'s, naming the coding, the bits and
// the samples' linear limits, from which the decoder takes its white
// level): rows of blocks of 16 bytes, `block` photosites a block (the
// sixth coding's 14 at 12 bits and 11 at 14, the seventh's 10 and 9), the
// picture its first `picture_rows` and `picture_columns` (all when 0).
// Every bit of a block is a sample's or a base's, so that any bytes are a
// picture.
struct Rw2Coding {
  std::uint32_t coding = 6, bits = 12, block = 14;
};
Bytes rw2_coded(const Rw2Coding &c, std::uint32_t width, std::uint32_t height, std::uint32_t picture_rows = 0,
                std::uint32_t picture_columns = 0) {
  const std::uint32_t data_bytes = height * (width / c.block * 16), limit = (1u << c.bits) - 1;
  Bytes file = rw2_header(width, height, c.coding, "DC-S1", data_bytes,
                          {{14, 3, 1, limit}, {15, 3, 1, limit}, {16, 3, 1, limit}}, c.bits, picture_rows,
                          picture_columns);
  for (std::uint32_t i = 0; i < data_bytes; ++i) file.push_back(static_cast<std::uint8_t>(i * 151 + 7));
  return file;
}

// A medium-format back's raw as the decoder knows it: its header, a
// directory of the raw's size (64 x 48 photosites), where the picture
// lies in it (`picture`: its left and top margins, its width and height)
// and where its samples start, then the samples, 16 bits each.
struct PictureInRaw {
  std::uint32_t left, top, width, height;
};
Bytes back_raw(const PictureInRaw &picture) {
  constexpr std::uint32_t raw_width = 64, raw_height = 48, samples_at = 512;
  Bytes file;
  const std::string magic = "IIII";
  std::copy(magic.begin(), magic.end(), std::back_inserter(file));
  put(file, 4, 0x52617700, 4);  // "Raw" after a byte
  put(file, 8, 16, 4);          // the directory
  const std::uint32_t entries[][2] = {{0x108, raw_width},     {0x109, raw_height},    {0x10A, picture.left},
                                      {0x10B, picture.top},   {0x10C, picture.width}, {0x10D, picture.height},
                                      {0x10E, 0},  // samples as they are
                                      {0x10F, samples_at}};
  put(file, 16, static_cast<std::uint32_t>(std::size(entries)), 4);
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    const std::size_t at = 24 + 16 * i;
    put(file, at, entries[i][0], 4);  // the tag; its type and count are not read
    put(file, at + 12, entries[i][1], 4);
  }
  file.resize(samples_at, 0);
  for (std::uint32_t y = 0; y < raw_height; ++y)
    for (std::uint32_t x = 0; x < raw_width; ++x) put(file, file.size(), rw2_sample(x, y) + 1000, 2);
  return file;
}

// A CR2 as the decoder knows it: its TIFF header, "CR" and the offset of
// its raw image's directory, a first directory naming the camera, and the
// raw image's directory (compression 6 and a strip, as the camera writes
// it) over a lossless JPEG of two components a row of photosites wide;
// the strip's byte count is the JPEG's less `count_short` bytes (more, when
// negative). `edit` changes the JPEG before it is written.
constexpr std::uint32_t kCr2RawDirectory = 256, kCr2DataAt = 512;
Bytes cr2(std::uint32_t width, std::uint32_t height, std::int64_t count_short = 0,
          const std::function<void(Bytes &)> &edit = {}) {
  std::vector<std::uint16_t> samples(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) samples[std::size_t{y} * width + x] = rw2_sample(x, y) + 1000;
  Bytes jpeg = syn::lossless_jpeg(samples, width / 2, height, 2, 14);
  if (edit) edit(jpeg);
  Bytes file(kCr2DataAt, 0);
  const std::string magic = "II*";
  std::copy(magic.begin(), magic.end(), file.begin());
  put(file, 4, 16, 4);
  file[8] = 'C', file[9] = 'R', file[10] = 2;
  put(file, 12, kCr2RawDirectory, 4);
  put_directory(file, 16, {ascii(271, "Canon"), ascii(272, "Canon EOS 30D")}, kCr2RawDirectory);
  const auto count = static_cast<std::uint32_t>(static_cast<std::int64_t>(jpeg.size()) - count_short);
  put_directory(file, kCr2RawDirectory, {{259, 3, 1, 6}, {273, 4, 1, kCr2DataAt}, {279, 4, 1, count}});
  file.insert(file.end(), jpeg.begin(), jpeg.end());
  return file;
}

// A compressed Fujifilm raw as the decoder knows it: the maker's header
// (the model, and where its thumbnail, its own directory and its raw
// section lie), a thumbnail of an EXIF header naming the maker, the
// maker's directory of raw sizes, and the raw section: a TIFF-like
// directory of the maker's tags over the compressed data, a header of its
// coding, a table of block sizes (big-endian), in the lossy coding a table
// of the block's quantisation bases (one a line of six rows, the lines
// rounded up to 16), and the blocks, of `block_bytes` bytes each. The
// maker's directories give a picture `picture_width` wide, as wide as the
// coding unless it says otherwise, and as high as the coding.
constexpr std::uint32_t kFujiWidth = 768, kFujiHeight = 48, kFujiBlocks = 1, kFujiBlockAt = 1024 + 16 + 16;
constexpr std::uint32_t kFujiCodingAt = kFujiBlockAt - 16 - 16;  // the coding's header
struct FujiCoding {
  std::uint32_t height = kFujiHeight;
  // The quantisation base of each line: the lossy coding when given.
  std::function<std::uint8_t(std::uint32_t)> q_base = {};
  std::string model = "X-T2";
  // The size of the raw data the maker's directory records, when not the
  // compressed data's own.
  std::optional<std::uint32_t> recorded_data_bytes = {};
};
void put_be(Bytes &file, std::size_t at, std::uint32_t v, int size) {
  if (file.size() < at + size) file.resize(at + size, 0);
  for (int i = 0; i < size; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * (size - 1 - i)));
}
std::uint32_t fuji_q_base_bytes(const FujiCoding &coding) {
  return coding.q_base ? kFujiBlocks * ((coding.height / 6 + 0xF) & ~0xFu) : 0;
}
Bytes fuji_compressed(std::uint32_t block_bytes, const std::function<std::uint8_t(std::uint32_t)> &data_byte = {},
                      std::uint32_t picture_width = kFujiWidth, const FujiCoding &coding = {}) {
  Bytes file(kFujiBlockAt, 0);
  const std::string magic = "FUJIFILMCCD-RAW 0201FF129502" + coding.model;
  std::copy(magic.begin(), magic.end(), file.begin());
  const std::uint32_t q_base_bytes = fuji_q_base_bytes(coding);
  constexpr std::uint32_t thumbnail = 256, maker = 384, section = 512;
  put_be(file, 84, thumbnail, 4);
  put_be(file, 88, 64, 4);
  put_be(file, 92, maker, 4);
  put_be(file, 100, section, 4);
  put_be(file, 104, static_cast<std::uint32_t>(kFujiBlockAt - section + q_base_bytes + block_bytes), 4);
  // The thumbnail's EXIF header, twelve bytes in.
  Bytes exif(8, 0);
  exif[0] = exif[1] = 'I', exif[2] = 42;
  put(exif, 4, 8, 4);
  put_directory(exif, 8, {ascii(271, "FUJIFILM"), ascii(272, coding.model)});
  std::copy(exif.begin(), exif.end(), file.begin() + thumbnail + 12);
  put_be(file, maker, 2, 4);
  for (std::uint32_t tag : {0x100u, 0x121u}) {
    const std::size_t at = maker + 4 + (tag == 0x100 ? 0 : 8);
    put_be(file, at, tag, 2);
    put_be(file, at + 2, 4, 2);
    put_be(file, at + 4, coding.height, 2);
    put_be(file, at + 6, picture_width, 2);
  }
  // The raw section, its offsets from its own start: a directory whose
  // one entry leads to the maker's raw directory.
  Bytes raw(8, 0);
  raw[0] = raw[1] = 'I', raw[2] = 42;
  put(raw, 4, 8, 4);
  put_directory(raw, 8, {{0xF000, 13, 1, 32}});
  const std::uint32_t data = kFujiCodingAt - section;
  put_directory(raw, 32,
                {{0xF001, 4, 1, picture_width},
                 {0xF002, 4, 1, coding.height},
                 {0xF003, 4, 1, 14},
                 {0xF007, 4, 1, data},
                 {0xF008, 4, 1, coding.recorded_data_bytes.value_or(32 + q_base_bytes + block_bytes * kFujiBlocks)}});
  std::copy(raw.begin(), raw.end(), file.begin() + section);
  // The coding's header: its signature and coding (0 lossy, 1 lossless),
  // the raw type and bits, the height, the width rounded to blocks, the
  // width, the block's width, the blocks in a row and the lines of six
  // rows.
  const std::size_t header = section + data;
  put_be(file, header, 0x4953, 2);
  file[header + 2] = coding.q_base ? 0 : 1, file[header + 3] = 0, file[header + 4] = 14;
  put_be(file, header + 5, coding.height, 2);
  put_be(file, header + 7, kFujiWidth, 2);
  put_be(file, header + 9, kFujiWidth, 2);
  put_be(file, header + 11, 0x300, 2);
  file[header + 13] = kFujiBlocks;
  put_be(file, header + 14, coding.height / 6, 2);
  put_be(file, header + 16, block_bytes, 4);
  for (std::uint32_t line = 0; line < q_base_bytes; ++line)
    file.push_back(line < coding.height / 6 ? coding.q_base(line) : 0);
  for (std::uint32_t i = 0; i < block_bytes * kFujiBlocks; ++i)
    file.push_back(data_byte ? data_byte(i) : static_cast<std::uint8_t>(i * 151 + 7));
  return file;
}

// A CR3 (see cr3_file.h) of one tile of four planes of 14-bit samples and
// no wavelet levels, each plane's one band `band_bytes` bytes of
// `data_byte` (of their offset in the band).
constexpr std::uint32_t kCr3Width = 64, kCr3Height = 48, kCr3Planes = 4;
Bytes cr3(std::uint32_t band_bytes, const std::function<std::uint8_t(std::uint32_t)> &data_byte) {
  cr3::Band band{.quantisation_coded = true};
  for (std::uint32_t i = 0; i < band_bytes; ++i) band.data.push_back(data_byte(i));
  const cr3::Coding coding{.width = kCr3Width, .height = kCr3Height, .tile_width = kCr3Width,
                           .tile_height = kCr3Height, .planes = kCr3Planes};
  return cr3::file(coding, cr3::tiles_of(coding, band));
}

Bytes cut(Bytes file, std::size_t bytes) {
  file.resize(file.size() - bytes);
  return file;
}

// A raw written anew and how its open must end: with the picture of the
// raw it was made from (`text` empty), or refused with `text`.
struct EditEnding {
  const char *what;
  Bytes bytes;
  std::string text;
};
void expect_endings(const fs::path &path, const RawEnding &unedited, const std::vector<EditEnding> &cases) {
  for (const EditEnding &c : cases) {
    syn::write_file(path, c.bytes);
    const RawEnding ending = raw_ending(path);
    if (c.text.empty())
      EXPECT_EQ(ending.samples, unedited.samples) << c.what << ": " << ending.text;
    else
      EXPECT_EQ(ending.text, c.text) << c.what;
  }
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

// A whole camera raw opens whatever byte count its header gives (none, or
// width x height x 2 over packed data); a cut one is refused as cut short,
// also where the cut lies inside its loader's last read (the panasonic
// loader reads each block in two reads and counts no error for data that
// are not there: the stream's count refuses it), and wherever else it
// lies, down to a block and more missing.
TEST(RawCameraFormat, AWholeRawOpensWhateverItsHeaderCountsAndACutOneIsRefused) {
  TempDir dir;
  constexpr std::uint32_t w = 320, h = 240;
  const fs::path path = dir / "a.rw2";
  syn::write_file(path, rw2(w, h, 0));
  const RawEnding whole = raw_ending(path);
  ASSERT_TRUE(whole.samples) << whole.text;
  EXPECT_GT(*std::max_element(whole.samples->begin(), whole.samples->end()), 0);
  const std::string cut_short = path.string() + ": the file is cut short: its raw data end before its picture does";
  const Bytes uncounted = rw2(w, h, 0), counted = rw2(w, h, w * h * 2);
  ASSERT_GT(std::uint64_t{w} * h * 2, counted.size() - kRw2DataAt);
  const std::vector<EditEnding> cases = {
      {"a count of width x height x 2 over packed data", counted, ""},
      {"a count of 4 GB", rw2(w, h, 0xFFFFFFFF), ""},
      {"cut by a byte, inside the last read", cut(uncounted, 1), cut_short},
      {"cut by a bit reader's read-ahead, inside the last read", cut(uncounted, 64), cut_short},
      {"cut inside the last read, at its start", cut(uncounted, kRw2LastRead - 1), cut_short},
      {"cut by the last read", cut(uncounted, kRw2LastRead), cut_short},
      {"cut inside the block's first read", cut(uncounted, kRw2LastRead + 100), cut_short},
      {"cut by a block and a half", cut(uncounted, kRw2Block * 3 / 2), cut_short},
      {"cut at half", cut(uncounted, (uncounted.size() - kRw2DataAt) / 2), cut_short},
      {"counted, cut by a byte", cut(counted, 1), cut_short},
  };
  expect_endings(path, whole, cases);
}

// A real camera's RW2 (a DMC-LX3's, whose directories exiftool keeps for
// its tests, its picture data taken out) made whole with data its loader
// reads whole (zeros): the road's rules spare its real header, and it
// opens as the picture its table of sizes gives.
TEST(RawCameraFormat, ARealCamerasRw2MadeWholeOpens) {
  const fs::path source = syn::camera_header_path("libimage-exiftool-perl", "Panasonic.rw2");
  ASSERT_TRUE(fs::exists(source)) << source << ": run scripts/setup, which fetches exiftool's source package";
  std::ifstream in(source, std::ios::binary);
  Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Its data start at byte 12322, where its last 22 bytes are, and run for
  // the 20,511,792 bytes its strip counts.
  constexpr std::uint64_t kDataAt = 12322, kDataBytes = 20511792;
  ASSERT_EQ(file.size(), kDataAt + 22);
  file.resize(kDataAt + kDataBytes);
  TempDir dir;
  syn::write_file(dir / "a.rw2", file);
  const RawEnding ending = raw_ending(dir / "a.rw2");
  ASSERT_TRUE(ending.samples) << ending.text;
  EXPECT_EQ(ending.samples->size(), std::size_t{3664} * 2754 * 3);
}

// Whatever its maker, a picture larger than the raw its loader decoded
// would open with columns or rows the loader never wrote (the last of them
// past the raw's end, as the memory held them). The decoder's open makes a
// raw narrower or shorter than its picture as large as the picture, and
// its tables put some cameras' pictures a few columns or rows past their
// raws by their margins alone: such a picture opens cut to the raw, the
// picture the raw holds from its margins on, as long as that is three
// quarters of its width and height at least (one larger than its raw is
// refused: see the compressed Fujifilm raws below). Margins that leave less
// are a damaged header's, refused by name, not a sliver of a picture.
TEST(RawCameraFormat, APictureItsMarginsPushPastTheRawOpensCutToTheRaw) {
  TempDir dir;
  const fs::path path = dir / "a.iiq";
  const struct {
    const char *what;
    PictureInRaw picture, inside;
  } cut_cases[] = {
      {"its picture 8 columns to the right", {8, 0, 64, 48}, {8, 0, 56, 48}},
      {"its picture two columns to the right", {2, 0, 64, 48}, {2, 0, 62, 48}},
      {"its picture 8 rows down", {0, 8, 64, 48}, {0, 8, 64, 40}},
      {"its picture 2 columns right and 6 rows down", {2, 6, 64, 48}, {2, 6, 62, 42}},
      {"its picture a quarter of its width to the right", {16, 0, 64, 48}, {16, 0, 48, 48}},
      {"its picture a quarter of its height down", {0, 12, 64, 48}, {0, 12, 64, 36}},
  };
  for (const auto &c : cut_cases) {
    syn::write_file(path, back_raw(c.inside));
    const RawEnding inside = raw_ending(path);
    ASSERT_TRUE(inside.samples) << c.what << ": " << inside.text;
    syn::write_file(path, back_raw(c.picture));
    const RawEnding cut = raw_ending(path);
    EXPECT_EQ(cut.samples, inside.samples) << c.what << ": " << cut.text;
  }
  EXPECT_EQ(ending_text(path, back_raw({0, 0, 64, 48})), "a picture");
  const struct {
    const char *what;
    PictureInRaw picture;
    const char *where;
  } refused_cases[] = {
      {"its picture 62 columns to the right", {62, 0, 64, 48}, "row 0 and column 62"},
      {"its picture 18 columns to the right", {18, 0, 64, 48}, "row 0 and column 18"},
      {"its picture 14 rows down", {0, 14, 64, 48}, "row 14 and column 0"},
  };
  for (const auto &c : refused_cases) {
    syn::write_file(path, back_raw(c.picture));
    EXPECT_EQ(raw_ending(path).text, path.string() + ": the raw data is damaged: its picture, 64 x 48 photosites "
                                                     "from " + c.where + ", lies outside the 64 x 48 its loader "
                                                     "decoded")
        << c.what;
  }
}

// A CR2's raw image's directory names neither a raw image nor a mosaic:
// the open knows it by the CR2's header, and its strip is judged by what
// the lossless-JPEG loader reads of it, as cut short where its data are; a
// count larger than the file over whole data opens as the raw does.
TEST(RawCameraFormat, ACr2IsJudgedByWhatItsLoaderReads) {
  TempDir dir;
  constexpr std::uint32_t w = 96, h = 64;
  const fs::path path = dir / "a.cr2";
  const Bytes raw = cr2(w, h);
  syn::write_file(path, raw);
  const RawEnding whole = raw_ending(path);
  ASSERT_TRUE(whole.samples) << whole.text;
  const std::string cut_short = path.string() + ": the file is cut short: its raw data end before its picture does";
  const std::vector<EditEnding> cases = {
      {"a count a megabyte larger than the file", cr2(w, h, -(1 << 20)), ""},
      // Its loader stops at its last code: the picture is all there.
      {"cut by its end-of-image marker alone", cut(raw, 2), ""},
      {"cut by its end-of-image marker and a byte of its data", cut(raw, 3), cut_short},
      {"cut at half its data", cut(raw, (raw.size() - kCr2DataAt) / 2), cut_short},
      {"cut by a count that fits", cut(cr2(w, h, (raw.size() - kCr2DataAt) / 2), (raw.size() - kCr2DataAt) / 2),
       cut_short},
  };
  expect_endings(path, whole, cases);
}

// A loader that dislikes what it finds at the start of its data returns
// without decoding and counts no error: the lossless-JPEG loader given a
// JPEG without its Huffman table (which the decoder's open does not look
// for) leaves the raw image as the memory it was given held. The raw is
// refused by name, not shown as that memory.
TEST(RawCameraFormat, APictureTheLoaderLeavesUnwrittenIsRefusedByName) {
  TempDir dir;
  const fs::path path = dir / "a.cr2";
  const auto without_table = [](Bytes &jpeg) {
    for (std::size_t at = 2; at + 4 < jpeg.size(); ++at)
      if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xC4) {
        const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        jpeg.erase(jpeg.begin() + static_cast<std::ptrdiff_t>(at),
                   jpeg.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
        return;
      }
    ADD_FAILURE() << "no Huffman table";
  };
  EXPECT_EQ(ending_text(path, cr2(96, 64, 0, without_table)),
            path.string() + ": the decoder did not decode the raw data: its loader returned without reading the "
                            "picture");
}

// The loader of compressed Fujifilm raws decodes its blocks in parallel,
// each read only as far as the file goes, and throws out of the parallel
// loop (which ends the process) when a block's data end before its
// picture's. A file whose blocks, or whose table of their sizes, run past
// its end is refused as cut short before the loader runs.
TEST(RawCameraFormat, ACompressedFujifilmRawWhoseBlocksRunPastTheEndIsRefusedBeforeItsLoaderRuns) {
  TempDir dir;
  const fs::path path = dir / "a.raf";
  const std::string cut_short = path.string() + ": the file is cut short: its raw data end before its picture does";
  const Bytes raw = fuji_compressed(65536);
  for (std::size_t bytes : {std::size_t{1}, std::size_t{30000}, std::size_t{65536}, std::size_t{65536 + 14}})
    EXPECT_EQ(ending_text(path, cut(raw, bytes)), cut_short) << "cut by " << bytes;
  // The lossy coding's table of quantisation bases, read whatever the read
  // got, cut off by the file's end too.
  const Bytes lossy = fuji_compressed(65536, {}, kFujiWidth, {.q_base = [](std::uint32_t) { return 1; }});
  for (std::size_t bytes : {std::size_t{1}, std::size_t{65536}, std::size_t{65536 + 8}, std::size_t{65536 + 16 + 2}})
    EXPECT_EQ(ending_text(path, cut(lossy, bytes)), cut_short) << "lossy, cut by " << bytes;
}

// A block whose data, all in the file, end before its lines do (a damaged
// size table, or data that do not decode as the coding): the loader reads
// on past its block, where it would throw out of its parallel loop.
TEST(RawCameraFormat, ACompressedFujifilmRawWhoseBlockEndsBeforeItsLinesIsRefusedAsDamaged) {
  TempDir dir;
  const fs::path path = dir / "a.raf";
  for (std::uint32_t block_bytes : {1u, 64u, 4096u}) {
    // Other data after the block (as a camera's trailer), so that the file
    // does not end where the block does.
    Bytes raw = fuji_compressed(block_bytes);
    raw.resize(raw.size() + 262144, 0x5a);
    EXPECT_EQ(ending_text(path, raw), path.string() + ": the raw data is damaged") << block_bytes << " bytes a block";
  }
}

// The loader's parallel loop run on a team of `threads`: one, as on a
// single processor, or several.
RawEnding raw_ending_on(int threads, const fs::path &path, const Bytes &bytes) {
  const DecoderTeam team(threads);
  syn::write_file(path, bytes);
  return raw_ending(path);
}

constexpr int kTeams[] = {1, 2, 4};

// How long a decode of these small raws may take before it is taken for
// one that does not end: they take milliseconds, and a loader fed zeros
// past its data counts zero bits for ever.
constexpr std::chrono::seconds kDecodeBound{60};

// `raw_ending_on`, or the test failed by name (for `what`) when the decode
// has not ended within the bound. A loop that does not end cannot be
// stopped: the suite ends there, the failure told first, instead of
// holding until the test runner's own timeout.
RawEnding bounded_raw_ending_on(int threads, const fs::path &path, const Bytes &bytes, const std::string &what) {
  std::packaged_task<RawEnding()> decode([threads, path, bytes] { return raw_ending_on(threads, path, bytes); });
  std::future<RawEnding> ending = decode.get_future();
  std::thread decoding(std::move(decode));
  if (ending.wait_for(kDecodeBound) == std::future_status::timeout) {
    ADD_FAILURE() << what << ": the decode did not end within " << kDecodeBound.count() << " s";
    const ::testing::TestInfo &test = *::testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "%s.%s held its decode of %s; the suite ends here\n", test.test_suite_name(), test.name(),
                 what.c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
  }
  decoding.join();
  return ending.get();
}

// The compressed loader decodes the same picture whatever the size of its
// loop's team, and whatever follows its last block.
TEST(RawCameraFormat, AWholeCompressedFujifilmRawOpensAsOnePictureOnOneProcessorAndOnSeveral) {
  TempDir dir;
  const fs::path path = dir / "a.raf";
  const Bytes whole = fuji_compressed(65536);
  const RawEnding one = raw_ending_on(1, path, whole);
  ASSERT_TRUE(one.samples) << one.text;
  EXPECT_EQ(one.samples->size(), std::size_t{kFujiWidth} * kFujiHeight * 3);
  EXPECT_GT(*std::max_element(one.samples->begin(), one.samples->end()), 0);
  Bytes trailed = whole;
  trailed.resize(trailed.size() + 4096, 0x5a);
  for (int threads : kTeams)
    for (const Bytes *bytes : std::initializer_list<const Bytes *>{&whole, &trailed}) {
      const RawEnding ending = raw_ending_on(threads, path, *bytes);
      EXPECT_EQ(ending.samples, one.samples) << threads << " threads, " << bytes->size() - whole.size()
                                             << " bytes after the block: " << ending.text;
    }
}

// A block whose data end before its lines where the file ends: the loader
// reads on past the block and past the end of the file, where the stream
// answers it so that its loop ends with its lines (over zeros its bit
// reader would count zero bits for ever). Damaged, not cut short: the
// block lies in the file. Its coding's samples of 12 bits over a block
// coded for 14 make its data end before its lines, too. Each decode is
// bounded: one that would not end fails the test by name.
TEST(RawCameraFormat, ACompressedFujifilmRawWhoseBlockEndsWithTheFileBeforeItsLinesIsRefusedAsDamaged) {
  TempDir dir;
  const fs::path path = dir / "a.raf";
  const std::string damaged = path.string() + ": the raw data is damaged";
  Bytes twelve_bits = fuji_compressed(65536);
  twelve_bits[kFujiCodingAt + 4] = 12;
  const struct {
    const char *what;
    Bytes bytes;
  } cases[] = {
      {"a block of 4,096 bytes", fuji_compressed(4096)},
      {"a block of 16,384 bytes", fuji_compressed(16384)},
      {"a block of zeros", fuji_compressed(4096, [](std::uint32_t) { return std::uint8_t{0}; })},
      {"12-bit samples over data coded for 14", twelve_bits},
      {"a lossy block of 4,096 bytes",
       fuji_compressed(4096, {}, kFujiWidth, {.q_base = [](std::uint32_t line) { return 1 + line % 3; }})},
  };
  for (int threads : kTeams)
    for (const auto &c : cases) {
      const std::string what = std::string(c.what) + ", " + std::to_string(threads) + " threads";
      EXPECT_EQ(bounded_raw_ending_on(threads, path, c.bytes, what).text, damaged) << what;
    }
}

// The decoder takes the coding only when its header holds together, and
// otherwise reads the data as uncompressed samples, more than the whole
// file holds: the raw is damaged, not cut short.
TEST(RawCameraFormat, ACompressedFujifilmRawWhoseCodingHeaderContradictsItselfIsRefusedAsDamaged) {
  TempDir dir;
  const fs::path path = dir / "a.raf";
  const std::string damaged =
      path.string() + ": the raw data is damaged: the header of its compressed coding does not hold together (";
  const struct {
    const char *what;
    std::size_t at;
    std::uint32_t value;
    int bytes;
    std::string fault;
  } cases[] = {
      {"its coding", 2, 2, 1, "its coding 2 is neither 0 (lossy) nor 1 (lossless)"},
      {"its raw type", 3, 5, 1, "its raw type 5 is neither 0 nor 16"},
      {"its bits", 4, 13, 1, "its samples of 13 bits"},
      {"its height", 5, 50, 2, "its height 50 is no multiple of six up to 16,386"},
      {"its height past the decoder's", 5, 0x4008, 2, "its height 16392 is no multiple of six up to 16,386"},
      {"its height, lines and all", 5, 54, 2, "its 8 lines are not its height in lines of six rows"},
      {"its width", 9, 760, 2, "its width 760 is no multiple of 24 from 768 to 16,896"},
      {"its width past the decoder's", 9, 0x4218, 2, "its width 16920 is no multiple of 24 from 768 to 16,896"},
      {"its width more than its width rounded to blocks", 9, 0x300 + 24, 2,
       "its width rounded to blocks, 768, is not its width 792 rounded to blocks of 768"},
      {"its block width", 11, 0x180, 2, "its blocks are 384 wide, not 768"},
      {"its width rounded to blocks", 7, 0x600, 2,
       "its width rounded to blocks, 1536, is not its width 768 rounded to blocks of 768"},
      {"its blocks in a row", 13, 2, 1, "its 2 blocks in a row do not make its width rounded to blocks"},
      {"its lines", 14, 7, 2, "its 7 lines are not its height in lines of six rows"},
  };
  for (const auto &c : cases) {
    Bytes raw = fuji_compressed(65536);
    put_be(raw, kFujiCodingAt + c.at, c.value, c.bytes);
    EXPECT_EQ(raw_ending_on(1, path, raw).text, damaged + c.fault + ")") << c.what;
  }
}

// Whole compressed Fujifilm raws of the decoder's other forms: the lossy
// coding (a quantisation base for each line, the bases choosing the
// tables a sample is decoded by) and a coding taller than 12,288 rows.
// Each opens as one picture whatever the team of threads and whatever the
// heap held; a lossy coding whose bases are all 0 decodes as the lossless
// coding of the same blocks does.
TEST(RawCameraFormat, AWholeCompressedFujifilmRawOfTheLossyOrATallCodingOpensAsOnePictureWhateverTheTeamAndTheHeap) {
  TempDir dir;
  const fs::path path = dir / "a.raf";
  const auto ones = [](std::uint32_t) { return std::uint8_t{0xFF}; };
  const RawEnding lossless = raw_ending_on(1, path, fuji_compressed(65536, ones));
  ASSERT_TRUE(lossless.samples) << lossless.text;
  const struct {
    const char *what;
    std::uint32_t height;
    bool as_lossless;
    Bytes bytes;
  } cases[] = {
      {"lossy, every base 0", kFujiHeight, true,
       fuji_compressed(65536, ones, kFujiWidth, {.q_base = [](std::uint32_t) { return 0; }})},
      {"lossy, a base of 1 to 3 a line", kFujiHeight, false,
       fuji_compressed(65536, ones, kFujiWidth, {.q_base = [](std::uint32_t line) { return 1 + line % 3; }})},
      {"lossy, bases up to 255", kFujiHeight, false,
       fuji_compressed(65536, ones, kFujiWidth, {.q_base = [](std::uint32_t line) { return line * 36 + 3; }})},
      {"lossless, 12,294 rows", 0x3006, false,
       fuji_compressed(0x3006 * 1600, ones, kFujiWidth, {.height = 0x3006})},
      {"lossy, 16,386 rows", 0x4002, false,
       fuji_compressed(0x4002 * 1600, ones, kFujiWidth, {.height = 0x4002, .q_base = [](std::uint32_t line) {
                         return line % 5;
                       }})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const RawEnding one = raw_ending_on(1, path, c.bytes);
    ASSERT_TRUE(one.samples) << one.text;
    EXPECT_EQ(one.samples->size(), std::size_t{kFujiWidth} * c.height * 3);
    EXPECT_GT(*std::max_element(one.samples->begin(), one.samples->end()),
              *std::min_element(one.samples->begin(), one.samples->end()));
    if (c.height == kFujiHeight) EXPECT_EQ(one.samples == lossless.samples, c.as_lossless);
    for (int threads : kTeams) EXPECT_EQ(raw_ending_on(threads, path, c.bytes).samples, one.samples) << threads;
    for (int byte : {165, 90}) {
      const HeapFill fill(byte);
      EXPECT_EQ(raw_ending_on(1, path, c.bytes).samples, one.samples) << "the heap filled with " << byte;
    }
  }
}

// The X-H2S records the size of uncompressed samples over its compressed
// data; the decoder reads the coding's header of such a raw when the data
// of that size would end past the file, and so does the road: a whole one
// opens as its coding's picture, one whose header does not hold together
// is refused by name.
TEST(RawCameraFormat, AnXH2SRawRecordingTheUncompressedSizeOverCompressedDataIsReadByItsCodingsHeader) {
  TempDir dir;
  const fs::path path = dir / "a.raf";
  const FujiCoding recorded{.model = "X-H2S", .recorded_data_bytes = kFujiWidth * kFujiHeight * 2};
  const RawEnding x_t2 = raw_ending_on(1, path, fuji_compressed(65536));
  ASSERT_TRUE(x_t2.samples) << x_t2.text;
  const Bytes whole = fuji_compressed(65536, {}, kFujiWidth, recorded);
  for (int threads : kTeams) EXPECT_EQ(raw_ending_on(threads, path, whole).samples, x_t2.samples) << threads;
  Bytes damaged = whole;
  damaged[kFujiCodingAt + 2] = 2;
  EXPECT_EQ(raw_ending_on(1, path, damaged).text,
            path.string() + ": the raw data is damaged: the header of its compressed coding does not hold together "
                            "(its coding 2 is neither 0 (lossy) nor 1 (lossless))");
}

// The maker's directories give the picture, the coding's header the raw
// the loader decodes (the decoder takes the raw's size from there): a
// coding of fewer rows or columns than the picture leaves the rest of it
// unwritten, which would open as the memory held it, or sheared by the
// coding's shorter rows. Refused as damaged.
TEST(RawCameraFormat, ACompressedFujifilmRawWhoseCodingIsSmallerThanItsPictureIsRefusedAsDamaged) {
  TempDir dir;
  const fs::path path = dir / "a.raf";
  const Bytes whole = fuji_compressed(65536);
  const auto coded_rows = [&](std::uint32_t rows) {
    Bytes raw = whole;
    put_be(raw, kFujiCodingAt + 5, rows, 2);
    put_be(raw, kFujiCodingAt + 14, rows / 6, 2);
    return raw;
  };
  const auto outside = [&](const std::string &picture, const std::string &coded) {
    return path.string() + ": the raw data is damaged: its picture, " + picture +
           " photosites from row 0 and column 0, lies outside the " + coded +
           " the header of its compressed coding gives";
  };
  const EditEnding cases[] = {
      {"a coding of its picture's first line of six rows", coded_rows(6), outside("768 x 48", "768 x 6")},
      {"a coding of all but its picture's last line", coded_rows(42), outside("768 x 48", "768 x 42")},
      {"a picture a group of columns wider than its coding", fuji_compressed(65536, {}, kFujiWidth + 24),
       outside("792 x 48", "768 x 48")},
      {"a picture a block wider than its coding", fuji_compressed(65536, {}, 2 * kFujiWidth),
       outside("1536 x 48", "768 x 48")},
  };
  const RawEnding unedited = raw_ending_on(1, path, whole);
  ASSERT_TRUE(unedited.samples) << unedited.text;
  for (int threads : kTeams)
    for (const EditEnding &c : cases) {
      const RawEnding ending = raw_ending_on(threads, path, c.bytes);
      if (c.text.empty())
        EXPECT_EQ(ending.samples, unedited.samples) << c.what << ", " << threads << " threads: " << ending.text;
      else
        EXPECT_EQ(ending.text, c.text) << c.what << ", " << threads << " threads";
    }
  // A picture inside its coding opens, the coding's columns either side of
  // it left out.
  const RawEnding narrower = raw_ending_on(1, path, fuji_compressed(65536, {}, kFujiWidth - 24));
  ASSERT_TRUE(narrower.samples) << narrower.text;
  EXPECT_EQ(narrower.samples->size(), std::size_t{kFujiWidth - 24} * kFujiHeight * 3);
}

// A Panasonic raw of the sixth or seventh coding opens as one picture
// whatever the heap held, as wide as its blocks make it; one whose picture
// reaches rows after the loader's last group of sixteen, or columns after
// the last block its loader sizes by its bits (the decoder's open takes
// the sixth coding's data for either block by their size), would open with
// them as the memory held them, and is refused by name. Rows and columns
// the loader leaves in a margin the picture does not read open.
TEST(RawCameraFormat, APanasonicRawOpensWhenItsLoaderDecodesEveryRowAndColumnOfItsPicture) {
  TempDir dir;
  const fs::path path = dir / "a.rw2";
  const Rw2Coding v6_12{6, 12, 14}, v6_12_over_11{6, 12, 11}, v6_14{6, 14, 11}, v7_14{7, 14, 9}, v7_12{7, 12, 10};
  const std::string rows_40 = ": the raw data is damaged: its raw of 40 rows ends in 8 rows short of a group of "
                              "sixteen, which the loader of its coding leaves undecoded";
  const struct {
    Rw2Coding coding;
    std::uint32_t width, height, picture_rows = 0, picture_columns = 0;
    std::string text = "";
  } cases[] = {
      {v6_12, 140, 48},
      {v6_12, 280, 64},
      {v6_12, 154, 32},
      {v6_14, 154, 32},
      {v7_14, 126, 48},
      {v7_12, 130, 32},
      {v6_12, 140, 40, 0, 0, rows_40},
      {v6_12, 140, 50, 0, 0,
       ": the raw data is damaged: its raw of 50 rows ends in 2 rows short of a group of sixteen, which the loader "
       "of its coding leaves undecoded"},
      {v7_14, 126, 40, 0, 0, rows_40},
      // The decoder's picture is 12 rows deeper than the maker's bottom
      // border puts it, as deep as the raw at most.
      {v6_12, 140, 40, 20},
      {v7_14, 126, 40, 20},
      {v6_12, 140, 40, 21, 0, rows_40},
      {v6_12_over_11, 110, 32, 0, 0,
       ": the raw data is damaged: its raw of 110 columns ends in 12 columns short of a block of 14 photosites, "
       "which the loader of its coding's 12-bit samples leaves undecoded"},
      {v6_12_over_11, 110, 32, 0, 98},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("coding " + std::to_string(c.coding.coding) + ", " + std::to_string(c.coding.bits) + " bits, " +
                 std::to_string(c.width) + " x " + std::to_string(c.height) + ", picture of " +
                 std::to_string(c.picture_columns) + " x " + std::to_string(c.picture_rows));
    const Bytes file = rw2_coded(c.coding, c.width, c.height, c.picture_rows, c.picture_columns);
    const RawEnding one = raw_ending_on(1, path, file);
    if (!c.text.empty()) {
      EXPECT_EQ(one.text, path.string() + c.text);
      continue;
    }
    ASSERT_TRUE(one.samples) << one.text;
    const std::uint32_t rows = c.picture_rows != 0 ? std::min(c.picture_rows + 12, c.height) : c.height;
    EXPECT_EQ(one.samples->size(), std::size_t{c.picture_columns != 0 ? c.picture_columns : c.width} * rows * 3);
    EXPECT_GT(*std::max_element(one.samples->begin(), one.samples->end()),
              *std::min_element(one.samples->begin(), one.samples->end()));
    for (int byte : {165, 90}) {
      const HeapFill fill(byte);
      EXPECT_EQ(raw_ending_on(1, path, file).samples, one.samples) << "the heap filled with " << byte;
    }
  }
}

// Apple's QuickTake 150 raw as the decoder knows it: "qktn", the picture's
// height and width at byte 544, then from byte 736 its data in Kodak's RADC
// coding. Any bytes decode in that coding but for a group of rows whose
// multiplier, six of its bits, is 0, which the loader refuses: two bits set
// in every byte leave no six bits in a row unset.
constexpr std::uint32_t kQuickTakeDataAt = 736;
Bytes quicktake_150(std::uint32_t width, std::uint32_t height) {
  Bytes file(kQuickTakeDataAt, 0);
  const std::string magic = "qktn";
  std::copy(magic.begin(), magic.end(), file.begin());
  const auto put_be16 = [&](std::size_t at, std::uint32_t v) {
    file[at] = static_cast<std::uint8_t>(v >> 8), file[at + 1] = static_cast<std::uint8_t>(v);
  };
  put_be16(544, height);
  put_be16(546, width);
  std::uint32_t state = 12345;
  for (std::uint32_t i = 0; i < width * height; ++i) {
    state = state * 1103515245u + 12345u;
    file.push_back(static_cast<std::uint8_t>(state >> 16) | 0x24);
  }
  return file;
}

// The RADC loader decodes four columns of its picture at a time: a
// QuickTake raw of a width of whole groups opens as one picture whatever
// the team and the heap, of any height (its rows are decoded in groups of
// four past the picture's end, into the rows the decoder keeps spare);
// one of another width, whose last column the loader never writes (an odd
// width) or whose first columns it never decodes and before whose buffer
// it writes (an odd half width), is refused by name.
TEST(RawCameraFormat, AQuickTakeRawOpensWhenItsLoaderDecodesEveryColumnOfItsPicture) {
  TempDir dir;
  const fs::path path = dir / "a.raw";
  const auto refused = [&](unsigned width) {
    return path.string() + ": the raw data is damaged: its picture of " + std::to_string(width) +
           " columns is no multiple of four, the columns the loader of its coding decodes at a time, and would keep "
           "columns it never decoded";
  };
  const struct {
    std::uint32_t width, height;
    std::string text;  // empty: the picture opens
  } cases[] = {
      {640, 480, ""}, {644, 482, ""}, {640, 479, ""}, {641, 480, refused(641)}, {639, 480, refused(639)},
      {642, 480, refused(642)}, {643, 481, refused(643)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const Bytes file = quicktake_150(c.width, c.height);
    const RawEnding one = raw_ending_on(1, path, file);
    if (!c.text.empty()) {
      EXPECT_EQ(one.text, c.text);
      continue;
    }
    ASSERT_TRUE(one.samples) << one.text;
    EXPECT_EQ(one.samples->size(), std::size_t{c.width} * c.height * 3);
    EXPECT_GT(*std::max_element(one.samples->begin(), one.samples->end()),
              *std::min_element(one.samples->begin(), one.samples->end()));
    for (int threads : kTeams) EXPECT_EQ(raw_ending_on(threads, path, file).samples, one.samples) << threads;
    for (int byte : {165, 90}) {
      const HeapFill fill(byte);
      EXPECT_EQ(raw_ending_on(1, path, file).samples, one.samples) << "the heap filled with " << byte;
    }
  }
}

// Kodak's DC120 as the decoder knows it: a TIFF naming the camera (and
// holding a maker note, as the camera's files do) over one strip of a JPEG
// of 848 x 488 pixels, each pixel two rows' colours of the raw's 848 x 976,
// written as `jpeg` gives it.
constexpr std::uint32_t kDc120Width = 848, kDc120Height = 976, kDc120DataAt = 512;
Bytes dc120(const Bytes &jpeg, const std::string &model = "KODAK DC120 ZOOM DIGITAL CAMERA") {
  constexpr std::uint32_t exif_at = 400, note_at = 480;
  Bytes file(kDc120DataAt, 0);
  const std::string magic = "II*";
  std::copy(magic.begin(), magic.end(), file.begin());
  put(file, 4, 8, 4);
  put_directory(file, 8,
                {{254, 4, 1, 0}, {256, 4, 1, kDc120Width}, {257, 4, 1, kDc120Height}, {258, 3, 1, 8}, {259, 3, 1, 7},
                 {262, 3, 1, 32803}, ascii(271, "Eastman Kodak Company"), ascii(272, model),
                 {273, 4, 1, kDc120DataAt}, {277, 3, 1, 1}, {278, 4, 1, kDc120Height},
                 {279, 4, 1, static_cast<std::uint32_t>(jpeg.size())}, {34665, 4, 1, exif_at}});
  put_directory(file, exif_at, {{37500, 7, 32, note_at}});
  const std::string note = "KDK";
  std::copy(note.begin(), note.end(), file.begin() + note_at);
  file.insert(file.end(), jpeg.begin(), jpeg.end());
  return file;
}

// The 16-bit words of `bytes` with their bytes swapped (a last odd byte as
// it is).
Bytes swapped(Bytes bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  return bytes;
}

// The DC120's JPEG lies in the file byte-swapped, and the decoder's loader
// of it swaps it back before decoding: such a file opens as one picture
// whatever the team and the heap. The same JPEG written as it is, which the
// loader would swap into no JPEG, and the swapped one read by the
// lossless-JPEG loader of another Kodak camera, are not JPEG; one cut
// short, or that does not decode whole into the loader's frame, is refused
// by name.
TEST(RawCameraFormat, AKodakDc120OfJpegCodingOpensAsItsLoaderReadsIt) {
  TempDir dir;
  const fs::path path = dir / "a.kdc";
  std::vector<std::uint16_t> pixels(std::size_t{kDc120Width} * (kDc120Height / 2) * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint16_t>(40 + (i / 3 % kDc120Width * 5 + i / 3 / kDc120Width * 3 + i % 3 * 60) % 180);
  const Bytes jpeg = syn::lossy_jpeg(pixels, kDc120Width, kDc120Height / 2);
  const Bytes whole = dc120(swapped(jpeg));
  const RawEnding one = raw_ending_on(1, path, whole);
  ASSERT_TRUE(one.samples) << one.text;
  EXPECT_GT(*std::max_element(one.samples->begin(), one.samples->end()),
            *std::min_element(one.samples->begin(), one.samples->end()));
  for (int threads : kTeams) EXPECT_EQ(raw_ending_on(threads, path, whole).samples, one.samples) << threads;
  for (int byte : {165, 90}) {
    const HeapFill fill(byte);
    EXPECT_EQ(raw_ending_on(1, path, whole).samples, one.samples) << "the heap filled with " << byte;
  }
  const std::string not_jpeg = path.string() + ": the raw data is not JPEG";
  EXPECT_EQ(ending_text(path, dc120(jpeg)), not_jpeg) << "as it is";
  EXPECT_EQ(ending_text(path, dc120(swapped(jpeg), "KODAK DCS460")), not_jpeg) << "another camera's";
  // Refused before the loader runs, which would leave the JPEG library's
  // memory behind, or take what the library makes up.
  EXPECT_EQ(ending_text(path, cut(whole, jpeg.size() / 2)),
            path.string() + ": the file is cut short: its raw data end before its picture does");
  Bytes short_jpeg(jpeg.begin(), jpeg.end() - static_cast<std::ptrdiff_t>(jpeg.size() / 2));
  short_jpeg.insert(short_jpeg.end(), {0xFF, 0xD9});
  const std::string damaged = path.string() + ": the raw data is damaged";
  EXPECT_EQ(ending_text(path, dc120(swapped(short_jpeg))), damaged) << "its codes cut short in its middle";
  const std::vector<std::uint16_t> half(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(pixels.size() / 2));
  EXPECT_EQ(ending_text(path, dc120(swapped(syn::lossy_jpeg(half, kDc120Width / 2, kDc120Height / 2)))), damaged)
      << "a JPEG of half the picture's width";
}

// The CR3 loader decodes its planes in a parallel loop and throws out of
// it when a read finds nothing: a whole CR3 opens as one picture on one
// processor and on several, a cut one is refused as cut short before the
// loader runs (see raw_cr3_test.cpp), and one whose media header does not
// hold together as damaged.
TEST(RawCameraFormat, ACr3OpensWholeAndIsRefusedCutOrDamagedWhateverTheCallersTeam) {
  TempDir dir;
  const fs::path path = dir / "a.cr3";
  constexpr std::uint32_t band = 4096;
  const Bytes whole = cr3(band, [](std::uint32_t i) { return static_cast<std::uint8_t>(i * 151 + 7); });
  const RawEnding one = raw_ending_on(1, path, whole);
  ASSERT_TRUE(one.samples) << one.text;
  EXPECT_EQ(one.samples->size(), std::size_t{kCr3Width} * kCr3Height * 3);
  EXPECT_GT(*std::max_element(one.samples->begin(), one.samples->end()),
            *std::min_element(one.samples->begin(), one.samples->end()));
  // The media header's tile numbered 1 where it is the first.
  Bytes renumbered = whole;
  const std::size_t media_at = whole.size() - kCr3Planes * band - (12 + kCr3Planes * 24);
  renumbered[media_at + 9] = 1;
  const std::string cut_short = path.string() + ": the file is cut short: its raw data end before its picture does";
  const EditEnding cases[] = {
      {"cut inside its last plane", cut(whole, band / 2), cut_short},
      {"cut inside its second plane", cut(whole, 2 * band + band / 2), cut_short},
      {"its tile misnumbered", renumbered, path.string() + ": the raw data is damaged: its tile 1's header numbers it 2"},
  };
  // The loader's colour planes share one memory pool that is not safe for
  // threads, so the road unpacks a CR3 on a team of one whatever team the
  // caller asks for: were its planes decoded on several, now and then an
  // allocation would be lost, which the sanitized build's leak check finds
  // over a few dozen decodes.
  for (int i = 0; i < 32; ++i) ASSERT_EQ(raw_ending_on(4, path, whole).samples, one.samples) << "decode " << i;
  for (int threads : kTeams) {
    EXPECT_EQ(raw_ending_on(threads, path, whole).samples, one.samples) << threads << " threads";
    for (const auto &c : cases)
      EXPECT_EQ(raw_ending_on(threads, path, c.bytes).text, c.text) << c.what << ", " << threads << " threads";
  }
}

}  // namespace
}  // namespace korvel::raw_camera_format
