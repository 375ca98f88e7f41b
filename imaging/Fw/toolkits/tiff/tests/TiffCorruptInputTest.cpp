// Damaged files end with a clear TiffError, never a crash, a hang or a huge
// allocation: a table of known damage and a bounded run of seeded mutations.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "TiffImage.h"
#include "TiffImageFile.h"
#include "TiffTestSupport.h"
#include "temp_dir.h"

namespace tiff_corrupt_input_test {

using Bytes = std::vector<unsigned char>;

std::uint32_t get32(const Bytes &b, std::size_t at) {
  // These helpers work in little-endian order, so the base files must be stored that way. The top
  // byte is widened to unsigned first, since shifting an int by 24 could reach its sign bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

void put32(Bytes &b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

void put16(Bytes &b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<unsigned char>(v);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// The position of the 12-byte entry of `tag` in the first directory.
std::size_t entryOf(const Bytes &b, std::uint16_t tag) {
  // Byte 4 of the header holds the offset of the first directory. A directory is a 2-byte entry
  // count, the entries, and the 4-byte offset of the next directory. Within an entry the tag is at
  // 0, the type at 2, the count at 4 and the value, or its offset when it needs more than 4 bytes,
  // at 8.
  const std::uint32_t ifd = get32(b, 4);
  const std::uint16_t n = static_cast<std::uint16_t>(b[ifd] | (b[ifd + 1] << 8));
  for (std::uint16_t i = 0; i < n; ++i) {
    const std::size_t at = ifd + 2 + 12 * i;
    if ((b[at] | (b[at + 1] << 8)) == tag) return at;
  }
  // Marks the test as failed without stopping it, so the caller goes on with position 0.
  ADD_FAILURE() << "no entry " << tag;
  return 0;
}

std::size_t nextFieldOf(const Bytes &b) {
  const std::uint32_t ifd = get32(b, 4);
  // The link to the next directory follows the last entry: with 10 entries it is 122 bytes after
  // the directory's start.
  return ifd + 2 + 12 * (b[ifd] | (b[ifd + 1] << 8));
}

// Opens the bytes and reads every unit of every directory through buffers of
// a fixed size; the first TiffError, or none (code 0).
int readEverything(Bytes bytes) {
  // Only TiffError is turned into a code. Any other exception leaves this function and fails the
  // test.
  try {
    TiffImageFile file;
    // The file reads straight from `bytes`, which outlives it because the parameter is destroyed
    // after the local file object.
    file.openMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "r");
    Bytes buffer(1 << 20);
    for (std::uint32_t i = 0; i < file.numberOfDirectories(); ++i) {
      TiffImage *image = file.getDirectory(i)->getImage();
      // Damage can make a file claim an enormous number of units; the limit keeps the loop short.
      for (std::uint32_t unit = 0; unit < image->units() && unit < 4096; ++unit) {
        if (image->isTiled())
          image->readEncodedTile(unit, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
        else
          image->readEncodedStrip(unit, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
      }
    }
    file.close();
  } catch (const TiffError &error) {
    EXPECT_NE(std::string(error.getMessage()), "");
    return error.getCode();
  }
  return 0;
}

Bytes baseFile(const korvel::testing::TempDir &dir, const char *name, std::uint16_t compression, bool tiles) {
  // 19 by 9 pixels leave partly filled tiles: at a tile size of 16, two tiles across and one down.
  tiff_test_support::LibtiffImage im;
  im.width = 19;
  im.height = 9;
  im.compression = compression;
  if (tiles) {
    im.tileWidth = 16;
    im.tileLength = 16;
  }
  tiff_test_support::writeWithLibtiff(dir / name, im);
  return tiff_test_support::fileBytes(dir / name);
}


TEST(TiffCorruptInput, KnownDamageEndsWithAClearError) {
  korvel::testing::TempDir dir;
  const Bytes plain = baseFile(dir, "plain.tif", 1, false);
  const Bytes packed = baseFile(dir, "packed.tif", 32773, false);
  const Bytes tiled = baseFile(dir, "tiled.tif", 1, true);
  // The undamaged files must read without error, or the codes expected below would prove nothing
  // about the damage.
  ASSERT_EQ(readEverything(plain), 0);
  ASSERT_EQ(readEverything(packed), 0);
  ASSERT_EQ(readEverything(tiled), 0);

  struct Case {
    const char *what;
    const Bytes *base;
    std::function<void(Bytes &)> damage;
    int code;
  };
  // Each case names one change to a base file and the exact code it must end with. 5001 stands for
  // header damage and 3002 for damage to directories; 4002 is what the memory storage raises when
  // a read would pass the end of the buffer.
  const Case cases[] = {
      {"chain back to itself", &plain, [](Bytes &b) { put32(b, nextFieldOf(b), get32(b, 4)); }, 3002},
      {"exif pointer to its parent", &plain,
       [](Bytes &b) {
         // PlanarConfiguration's entry becomes an Exif pointer to the main IFD.
         const std::size_t at = entryOf(b, 284);
         // Rewrites the tag, the type to long, the count to one and the value to the offset of the
         // very directory that holds the entry. A reader that followed it without a check would
         // never finish.
         put16(b, at, 34665);
         put16(b, at + 2, 4);
         put32(b, at + 4, 1);
         put32(b, at + 8, get32(b, 4));
       },
       3002},
      {"count 0xFFFFFFFF", &plain, [](Bytes &b) { put32(b, entryOf(b, 258) + 4, 0xFFFFFFFFu); }, 3002},
      {"values past the end", &plain, [](Bytes &b) { put32(b, entryOf(b, 258) + 8, 0xFFFFFFF0u); }, 3002},
      {"first directory past the end", &plain, [](Bytes &b) { put32(b, 4, 0x7FFFFFF0u); }, 3002},
      {"strip offset past the end", &plain, [](Bytes &b) {
         // There are several strips, so the entry holds the position of the offset array. The
         // damage goes into the array's first element, not into the entry.
         const std::uint32_t offsets = get32(b, entryOf(b, 273) + 8);
         put32(b, offsets, 0xFFFFFF00u);
       }, 4002},
      {"strip byte count past the end", &plain, [](Bytes &b) {
         // The byte counts are reached the same way. The strip still starts inside the file, but
         // its claimed length runs far past the end.
         const std::uint32_t counts = get32(b, entryOf(b, 279) + 8);
         put32(b, counts, 0x7FFFFFFFu);
       }, 4002},
      {"zero strip byte count", &plain, [](Bytes &b) {
         const std::uint32_t counts = get32(b, entryOf(b, 279) + 8);
         put32(b, counts, 0);
       }, 1004},
      {"rows per strip 0", &plain, [](Bytes &b) { put32(b, entryOf(b, 278) + 8, 0); }, 1},
      {"YCbCr subsampling 0", &plain,
       [](Bytes &b) {
         // A YCbCr image whose PlanarConfiguration entry becomes a
         // subsampling of 0 by 0.
         put16(b, entryOf(b, 262) + 8, 6);
         const std::size_t at = entryOf(b, 284);
         put16(b, at, 530);
         put16(b, at + 2, 3);
         put32(b, at + 4, 2);
         // Two shorts take 4 bytes and so fit in the value field itself; this one write zeroes
         // both.
         put32(b, at + 8, 0);
       },
       1},
      {"fewer strip offsets than strips", &plain, [](Bytes &b) { put32(b, entryOf(b, 278) + 8, 1); }, 1004},
      {"huge width", &plain, [](Bytes &b) {
         const std::size_t at = entryOf(b, 256);
         // As a short, only two bytes of the value would count. Type long makes all four count,
         // and a row of that many 3-byte pixels no longer fits in 32 bits.
         put16(b, at + 2, 4);
         put32(b, at + 8, 0xFFFFFFFFu);
       }, 1},
      {"unsupported compression", &plain, [](Bytes &b) { put16(b, entryOf(b, 259) + 8, 5); }, 1},
      {"no BitsPerSample", &plain, [](Bytes &b) { put16(b, entryOf(b, 258), 40000); }, 3003},
      {"bad byte order", &plain, [](Bytes &b) { b[0] = 'X'; }, 5001},
      {"not 42", &plain, [](Bytes &b) { b[2] = 43; }, 5001},
      {"truncated header", &plain, [](Bytes &b) { b.resize(5); }, 5001},
      {"truncated directory", &plain, [](Bytes &b) { b.resize(get32(b, 4) + 20); }, 3002},
      {"packbits literal past the strip", &packed, [](Bytes &b) {
         const std::uint32_t offsets = get32(b, entryOf(b, 273) + 8);
         const std::uint32_t counts = get32(b, entryOf(b, 279) + 8);
         const std::uint32_t first = get32(b, offsets);
         // Shortens the first strip to its control byte and one data byte, so the literal runs out
         // of strip data although more file bytes follow.
         put32(b, counts, 2);
         b[first] = 127;  // a literal of 128 bytes in a strip of 2
       }, 1},
      {"packbits run past the output", &packed, [](Bytes &b) {
         const std::uint32_t offsets = get32(b, entryOf(b, 273) + 8);
         const std::uint32_t counts = get32(b, entryOf(b, 279) + 8);
         const std::uint32_t first = get32(b, offsets);
         // The two bytes left form one complete run of 128. The strip needs only 114, so decoding
         // succeeds and the expected code is 0.
         put32(b, counts, 2);
         b[first] = 0x81;  // a run of 128 for two rows of 57 bytes: cut at their end
         b[first + 1] = 7;
       }, 0},
      {"tile offset past the end", &tiled, [](Bytes &b) {
         const std::size_t at = entryOf(b, 324);
         // A single offset would stand in the entry itself; with more tiles the entry points to an
         // array, whose first element is changed.
         put32(b, get32(b, at + 4) == 1 ? at + 8 : get32(b, at + 8), 0xFFFFFF00u);
       }, 4002},
  };
  for (const Case &c : cases) {
    // Damage is done to a copy, so one case can't affect the next.
    Bytes damaged(*c.base);
    c.damage(damaged);
    EXPECT_EQ(readEverything(damaged), c.code) << c.what;
  }
}

// No particular code is expected: a mutated file may still read well or may end with a TiffError.
// A crash or another kind of exception is what fails here.
TEST(TiffCorruptInput, SeededMutationsNeverCrash) {
  korvel::testing::TempDir dir;
  const Bytes bases[] = {baseFile(dir, "plain.tif", 1, false), baseFile(dir, "packed.tif", 32773, false),
                         baseFile(dir, "tiled.tif", 32773, true)};
  std::uint32_t seed = 20261217;
  // The fixed seed makes each run try the same files. All choices draw from this one sequence, so
  // adding or removing a call changes every later mutation. The low bits of such a generator
  // repeat quickly, so they are shifted out.
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  // Counts the errors over 3 times 400 files. None at all would mean that the mutations never
  // touched anything the reader checks.
  int failures = 0;
  for (const Bytes &base : bases)
    for (int trial = 0; trial < 400; ++trial) {
      Bytes mutated(base);
      const int edits = 1 + next() % 4;
      for (int e = 0; e < edits; ++e) {
        const std::size_t at = next() % mutated.size();
        // An edit is a random byte, one flipped bit, or a byte of all ones or all zeros, which
        // pushes counts and offsets to extremes.
        switch (next() % 3) {
          case 0: mutated[at] = static_cast<unsigned char>(next()); break;
          case 1: mutated[at] ^= static_cast<unsigned char>(1u << (next() % 8)); break;
          default: mutated[at] = (next() & 1) ? 0xFF : 0x00; break;
        }
      }
      // About one file in eight is also cut short, possibly down to no bytes at all.
      if (next() % 8 == 0) mutated.resize(next() % mutated.size());
      const int code = readEverything(mutated);
      if (code != 0) ++failures;
    }
  // Most mutations damage something that the reader notices.
  EXPECT_GT(failures, 0);
}

}  // namespace tiff_corrupt_input_test
