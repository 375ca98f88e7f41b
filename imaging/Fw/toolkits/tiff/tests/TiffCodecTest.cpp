// The codecs: PackBits encoding and decoding, copying, default sizes.
#include <gtest/gtest.h>

#include <vector>

#include "TiffCodecNone.h"
#include "TiffCodecPackBits.h"
#include "TiffIO.h"
#include "TiffImage.h"
#include "TiffImageFile.h"
#include "TiffTestSupport.h"

namespace tiff_codec_test {

using Bytes = std::vector<unsigned char>;

Bytes repeated(std::size_t n, unsigned char b) { return Bytes(n, b); }

Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes &part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Encodes one row into a large raw buffer.
Bytes packBits(const Bytes &row) {
  TiffCodecPackBits codec;
  // No file stands behind this codec, so the buffer must hold the whole output. Twice the row plus
  // 16 leaves room even if the packing grows the data.
  codec.allocateRawBuffer(static_cast<std::uint32_t>(row.size() * 2 + 16));
  EXPECT_EQ(codec.encodeRow(row.data(), static_cast<std::uint32_t>(row.size()), 0), 1);
  return Bytes(codec.rawBuffer(), codec.rawBuffer() + codec.rawCount());
}

// Decodes `wanted` bytes from the raw bytes.
Bytes unpackBits(const Bytes &raw, std::uint32_t wanted, TiffCodec &codec) {
  Bytes copy(raw);
  codec.setRawBuffer(copy.data(), static_cast<std::uint32_t>(copy.size()), false);
  codec.rewindRaw(static_cast<std::uint32_t>(copy.size()));
  // The row number matters only for the error text, where tests expect "scanline 3".
  codec.setRow(3);
  Bytes out(wanted, 0xEE);
  codec.decodeStrip(out.data(), wanted, 0);
  return out;
}


TEST(TiffCodec, PackBitsEncodesRunsAndLiterals) {
  const unsigned char b = 0x5A;
  struct Case {
    Bytes row;
    Bytes packed;
  };
  // A control byte n below 128 is followed by n + 1 literal bytes; above 128, the next byte
  // repeats 257 - n times. So 0xFE means 3 copies and 0x81 means 128, the longest run, which is
  // why 129 equal bytes need a second packet. In the third case a run of two between literals is
  // absorbed, taking 5 bytes where three packets would take 6.
  const Case cases[] = {
      {{'A', 'A', 'A'}, {0xFE, 'A'}},
      {{'A', 'B'}, {1, 'A', 'B'}},
      {{'A', 'B', 'B', 'C'}, {3, 'A', 'B', 'B', 'C'}},
      {{'A'}, {0, 'A'}},
      {repeated(128, b), {0x81, b}},
      {repeated(129, b), {0x81, b, 0, b}},
      {repeated(130, b), {0x81, b, 0xFF, b}},
      {repeated(2, b), {0xFF, b}},
      // Different bytes make one literal.
      {joined({Bytes{0}, Bytes{1}, Bytes{2}}), {2, 0, 1, 2}},
      // A run of two after a literal and before another run stays a run.
      {{'A', 'B', 'B', 'C', 'C'}, {0, 'A', 0xFF, 'B', 0xFF, 'C'}},
  };
  for (const Case &c : cases) EXPECT_EQ(packBits(c.row), c.packed) << c.row.size();
  // 130 different bytes exceed the longest literal of 128, so they split into 128 and 2. The
  // second control byte then stands at index 129.
  Bytes literal(130);
  for (std::size_t i = 0; i < literal.size(); ++i) literal[i] = static_cast<unsigned char>(i);
  const Bytes packed = packBits(literal);
  ASSERT_EQ(packed.size(), 1 + 128 + 1 + 2u);
  EXPECT_EQ(packed[0], 127);
  EXPECT_EQ(packed[129], 1);
}

TEST(TiffCodec, PackBitsDecodes) {
  TiffCodecPackBits codec;
  EXPECT_EQ(unpackBits({0xFE, 'A'}, 3, codec), (Bytes{'A', 'A', 'A'}));
  // 0x80 is a control that does nothing. The 0x00 after it is not its data but the next control, a
  // literal of one byte.
  EXPECT_EQ(unpackBits({0x80, 0x00, 'B'}, 1, codec), (Bytes{'B'}));
  EXPECT_EQ(unpackBits({3, 'A', 'B', 'B', 'C'}, 4, codec), (Bytes{'A', 'B', 'B', 'C'}));
  EXPECT_EQ(unpackBits({0x81, 7, 0, 7}, 129, codec), repeated(129, 7));
}

TEST(TiffCodec, PackBitsRoundTripsRowsOfEveryShape) {
  // A fixed seed gives the same rows on every run, so a failing trial number can be reproduced.
  std::uint32_t seed = 12345;
  for (int trial = 0; trial < 200; ++trial) {
    // Lengths go from 1 to 598, well across the 128-byte packet limit. A row has at most 1 to 4
    // distinct values depending on the trial, so every fourth row is a single run.
    Bytes row(1 + trial * 3);
    for (unsigned char &v : row) {
      seed = seed * 1103515245u + 12345u;
      // Few distinct values make runs of all lengths.
      v = static_cast<unsigned char>((seed >> 16) % (trial % 4 + 1));
    }
    TiffCodecPackBits codec;
    EXPECT_EQ(unpackBits(packBits(row), static_cast<std::uint32_t>(row.size()), codec), row) << trial;
  }
}

TEST(TiffCodec, PackBitsDecodingStaysInsideInputAndOutput) {
  struct Case {
    Bytes raw;
    std::uint32_t wanted;
  };
  // Each ends before the output is complete: a missing run byte, a literal
  // longer than the input, an empty input, only skipped controls.
  const Case shortInputs[] = {{{0xFE}, 3}, {{5, 'a', 'b'}, 6}, {{}, 1}, {{0x80, 0x80}, 1}, {{0xFE, 'A'}, 4}};
  for (const Case &c : shortInputs) {
    // A new codec for each case keeps the state of a failed decode out of the next one.
    TiffCodecPackBits codec;
    EXPECT_TIFF_ERROR(unpackBits(c.raw, c.wanted, codec), 1, "PackBitsDecode: Not enough data for scanline 3");
  }
  // Runs and literals longer than the output wanted are cut at its end.
  TiffCodecPackBits codec;
  Bytes raw{0x81, 'x'};
  codec.setRawBuffer(raw.data(), 2, false);
  codec.rewindRaw(2);
  Bytes out(5, 0);
  // Four extra bytes of 0xEE follow the 5 wanted. A run of 128 written too far would change them.
  Bytes guarded(out.size() + 4, 0xEE);
  EXPECT_TRUE(codec.decodeStrip(guarded.data(), 5, 0));
  EXPECT_EQ(guarded, (Bytes{'x', 'x', 'x', 'x', 'x', 0xEE, 0xEE, 0xEE, 0xEE}));
  // Control 9 announces ten literal bytes, all present in the input, while only three are wanted.
  Bytes literal{9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  codec.setRawBuffer(literal.data(), 11, false);
  codec.rewindRaw(11);
  Bytes guarded2(7, 0xEE);
  EXPECT_TRUE(codec.decodeStrip(guarded2.data(), 3, 0));
  EXPECT_EQ(guarded2, (Bytes{0, 1, 2, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST(TiffCodec, CopyingChecksTheBytesLeft) {
  TiffCodecNone codec;
  Bytes raw{1, 2, 3, 4};
  codec.setRawBuffer(raw.data(), 4, false);
  codec.rewindRaw(4);
  codec.setRow(9);
  Bytes out(3);
  EXPECT_TRUE(codec.decodeStrip(out.data(), 3, 0));
  EXPECT_EQ(out, (Bytes{1, 2, 3}));
  // Three of the four bytes are used up, so the next request for two must fail instead of copying
  // the one that remains.
  EXPECT_EQ(codec.rawCount(), 1u);
  EXPECT_TIFF_ERROR(codec.decodeStrip(out.data(), 2, 0), 1, "DumpModeDecode: Not enough data for scanline 9");
  // Packed rows vary in length, so the start of a row can't be computed and a seek has to be
  // refused.
  TiffCodecPackBits packBitsCodec;
  EXPECT_TIFF_ERROR(packBitsCodec.seek(1), 1, "Compression algorithm does not support random access");
}

TEST(TiffCodec, DefaultSizes) {
  Bytes buffer(1024);
  TiffImageFile file;
  file.openMemory(buffer.data(), 1024, "w");
  TiffDirectory *d = file.createMainDirectory();
  d->setTag(TiffTagEntryT<unsigned int>(256, 4, 1, 1000));
  d->setTag(TiffTagEntryT<unsigned int>(257, 4, 1, 10));
  d->setTag(TiffTagEntryT<unsigned short>(258, 3, 1, 8));
  d->setTag(TiffTagEntryT<unsigned short>(277, 3, 1, 3));
  d->setTag(TiffTagEntryT<unsigned int>(278, 4, 1, 10));
  TiffCodec *codec = d->getImage()->codec();
  EXPECT_EQ(codec->defaultStripSize(0), 2u);  // 8192 / 3000
  EXPECT_EQ(codec->defaultStripSize(17), 17u);
  // The change is made after the codec exists and must still take effect. A row is now 30,000
  // bytes, more than 8192, so the quotient of 0 is raised to one row; a request of -1 asks for the
  // default just as 0 does.
  d->setTag(TiffTagEntryT<unsigned int>(256, 4, 1, 10000));
  EXPECT_EQ(codec->defaultStripSize(-1), 1u);
  std::int32_t width = 100;
  std::int32_t height = 0;
  // A positive size is rounded up to a multiple of 16, so 100 becomes 112 and 16 stays. Zero or a
  // negative size becomes 256.
  codec->defaultTileSize(width, height);
  EXPECT_EQ(width, 112);
  EXPECT_EQ(height, 256);
  width = 16;
  height = -5;
  codec->defaultTileSize(width, height);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 256);
}

}  // namespace tiff_codec_test
