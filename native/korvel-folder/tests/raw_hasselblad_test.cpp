// A camera piece is judged by the loader that reads it: Hasselblad's raws
// frame their strip as lossless JPEG (its header and Huffman table) but
// code its samples their own way, which the decoder's Hasselblad loader
// reads; such a raw opens as the picture of its samples, and one cut
// short is refused as cut short, whatever part of its data is missing.
// The maker's TIFF raws carry no maker note and name no DNG version, and
// are read as its camera's format all the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "dng.h"
#include "lossless_jpeg.h"
#include "raw_ending.h"
#include "temp_dir.h"
#include "tiff_builder.h"

// A namespace of its own: the suite's files are built as one unit.
namespace korvel::raw_hasselblad {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using namespace korvel::testing;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kWidth = 96, kHeight = 64;
std::uint16_t photosite(std::uint32_t x, std::uint32_t y) {
  return static_cast<std::uint16_t>(900 + (x * 37 + y * 91 + (x & 1) * 700 + (y & 1) * 1300 + (x / 8) * (y / 8) * 13) %
                                              9000);
}

// The samples in Hasselblad's coding as the decoder's loader for it reads
// them: after a lossless JPEG's header (its frame of one component, a
// byte after it as the cameras write it, its Huffman table of difference
// lengths and its scan), each pair of a row's photosites as two codes of
// the table (the lengths of the pair's two differences) and then the two
// differences' bits (a negative difference less one), each photosite's
// difference from the one two columns left of it in its row (the first
// two of a row from 0x8000). The bits run from the most significant down
// through 32-bit words, each written least significant byte first.
Bytes hasselblad_coded(const std::vector<std::uint16_t> &samples) {
  Bytes jpeg = syn::lossless_jpeg(std::vector<std::uint16_t>(samples.size(), 0), kWidth, kHeight, 1, 16);
  // Only the header is kept: the frame (FF C3) has a byte after it, and
  // the entropy data after the scan's header (FF DA) are the maker's.
  const auto segment_end = [&](std::uint8_t marker) {
    for (std::size_t i = 2; i + 3 < jpeg.size(); i += 2 + (std::size_t{jpeg[i + 2]} << 8 | jpeg[i + 3]))
      if (jpeg[i + 1] == marker) return i + 2 + (std::size_t{jpeg[i + 2]} << 8 | jpeg[i + 3]);
    ADD_FAILURE() << "no segment " << int{marker};
    return jpeg.size();
  };
  jpeg.resize(segment_end(0xDA));
  jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(segment_end(0xC3)), 0x00);

  std::vector<bool> bits;
  const auto emit = [&](std::uint32_t value, unsigned count) {
    for (unsigned i = count; i-- > 0;) bits.push_back(((value >> i) & 1) != 0);
  };
  for (std::uint32_t y = 0; y < kHeight; ++y)
    for (std::uint32_t x = 0; x < kWidth; x += 2) {
      int diff[2];
      unsigned length[2];
      for (std::uint32_t c = 0; c < 2; ++c) {
        const int predicted = x == 0 ? 0x8000 : samples[y * kWidth + x + c - 2];
        diff[c] = samples[y * kWidth + x + c] - predicted;
        length[c] = 0;
        while ((std::abs(diff[c]) >> length[c]) != 0) ++length[c];
      }
      for (unsigned l : length) emit(l, 5);  // the table's codes: five bits, a length's number
      for (std::uint32_t c = 0; c < 2; ++c)
        if (length[c] > 0)
          emit(static_cast<std::uint32_t>(diff[c] > 0 ? diff[c] : diff[c] + (1 << length[c]) - 1), length[c]);
    }
  bits.resize((bits.size() + 31) / 32 * 32, false);
  for (std::size_t word = 0; word < bits.size(); word += 32) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 32; ++i) value = value << 1 | (bits[word + i] ? 1 : 0);
    for (int i = 0; i < 4; ++i) jpeg.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  return jpeg;
}

// A Hasselblad raw as its cameras write it: a TIFF naming the maker and
// the model, whose one directory holds the mosaic (a Bayer pattern of
// photosites of `bits` in 16-bit words) as its strip of `compression` (7,
// the maker's coding; 1, the samples as they are), and, with a
// `maker_note`, an EXIF directory after it whose maker note names the
// maker.
Bytes hasselblad_raw(std::uint16_t compression, bool maker_note = true, std::uint16_t bits = 16) {
  std::vector<std::uint16_t> samples(std::size_t{kWidth} * kHeight);
  for (std::uint32_t y = 0; y < kHeight; ++y)
    for (std::uint32_t x = 0; x < kWidth; ++x) samples[y * kWidth + x] = photosite(x, y);
  Bytes strip;
  if (compression == 7) {
    strip = hasselblad_coded(samples);
  } else {
    for (std::uint16_t s : samples) strip.insert(strip.end(), {static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(s >> 8)});
  }
  const auto head = [&](std::uint32_t exif) {
    syn::TiffBuilder tiff;
    tiff.add_longs(254, {0});
    tiff.add_longs(256, {kWidth});
    tiff.add_longs(257, {kHeight});
    tiff.add_shorts(258, {bits});
    tiff.add_shorts(259, {compression});
    tiff.add_shorts(262, {32803});
    tiff.add_ascii(271, "Hasselblad");
    tiff.add_ascii(272, "H3D-39");
    tiff.add_shorts(277, {1});
    tiff.add_longs(278, {kHeight});
    tiff.add_shorts(33421, {2, 2});
    tiff.add_bytes(33422, {0, 1, 1, 2});
    if (maker_note) tiff.add_longs(34665, {exif});
    return tiff.head(strip.size());
  };
  if (!maker_note) {
    Bytes file = head(0);
    file.insert(file.end(), strip.begin(), strip.end());
    return file;
  }
  const std::size_t exif = (head(0).size() + strip.size() + 1) / 2 * 2;
  Bytes file = head(static_cast<std::uint32_t>(exif));
  file.insert(file.end(), strip.begin(), strip.end());
  file.resize(exif, 0);
  const std::string note = std::string("HASSELBLAD") + std::string(12, '\0');
  const std::size_t note_at = exif + 2 + 12 + 4;
  const auto put = [&](std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) file.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put(1, 2);
  put(37500, 2), put(7, 2), put(static_cast<std::uint32_t>(note.size()), 4), put(static_cast<std::uint32_t>(note_at), 4);
  put(0, 4);
  file.insert(file.end(), note.begin(), note.end());
  return file;
}

// Where the coded strip starts and ends in the coded raw.
std::size_t strip_start(const Bytes &file) {
  const Bytes start = {0xFF, 0xD8};
  return static_cast<std::size_t>(std::search(file.begin(), file.end(), start.begin(), start.end()) - file.begin());
}

TEST(RawHasselblad, AHasselbladCodedRawOpensAsThePictureOfItsSamples) {
  TempDir dir;
  const fs::path path = dir / "a.3fr";
  syn::write_file(path, hasselblad_raw(1));
  const RawEnding plain = raw_ending(path);
  ASSERT_TRUE(plain.samples) << plain.text;
  syn::write_file(path, hasselblad_raw(7));
  const RawEnding coded = raw_ending(path);
  ASSERT_TRUE(coded.samples) << coded.text;
  EXPECT_EQ(coded.samples, plain.samples);
}

// Its loader reads the picture's bits as it goes: a raw cut anywhere in
// them is cut short; one whose strip does not start as its coding does
// (no frame, no table) is refused before or while it is read, as data that
// are not JPEG or a picture its loader did not read.
TEST(RawHasselblad, AHasselbladCodedRawCutOrWithoutItsHeaderIsRefusedByName) {
  TempDir dir;
  const fs::path path = dir / "a.3fr";
  const Bytes whole = hasselblad_raw(7, false);  // the strip last, as the file's end cuts it
  const std::size_t data = strip_start(whole), ends = whole.size();
  for (const std::size_t kept : {data + 200, (data + ends) / 2, ends - 4, ends - 1}) {
    syn::write_file(path, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(kept)));
    EXPECT_EQ(raw_ending(path).text, path.string() + ": the file is cut short: its raw data end before its picture does")
        << kept;
  }
  const struct {
    const char *what;
    std::size_t at;
    std::uint8_t value;
    std::string text;
  } cases[] = {
      {"no start of image", data + 1, 0x00, "the raw data is not JPEG"},
      {"no Huffman table", data + 3, 0xC5,
       "the decoder did not decode the raw data: its loader returned without reading the picture"},
  };
  for (const auto &c : cases) {
    Bytes damaged = whole;
    damaged[c.at] = c.value;
    syn::write_file(path, damaged);
    EXPECT_EQ(raw_ending(path).text, path.string() + ": " + c.text) << c.what;
  }
}

// Read by its maker's name, a raw without a maker note is read as the one
// with it: coded, and of 14-bit samples in 16-bit words (which a DNG
// would hold in 14 bits).
TEST(RawHasselblad, AHasselbladRawWithoutAMakerNoteIsReadAsItsCamerasFormat) {
  TempDir dir;
  const fs::path path = dir / "a.3fr";
  for (const auto &[compression, bits] : {std::pair<std::uint16_t, std::uint16_t>{7, 16}, {1, 16}, {1, 14}}) {
    syn::write_file(path, hasselblad_raw(compression, true, bits));
    const RawEnding noted = raw_ending(path);
    ASSERT_TRUE(noted.samples) << noted.text;
    syn::write_file(path, hasselblad_raw(compression, false, bits));
    const RawEnding plain = raw_ending(path);
    EXPECT_TRUE(plain.samples) << compression << ", " << bits << ": " << plain.text;
    EXPECT_EQ(plain.samples, noted.samples) << compression << ", " << bits;
  }
}

}  // namespace
}  // namespace korvel::raw_hasselblad
