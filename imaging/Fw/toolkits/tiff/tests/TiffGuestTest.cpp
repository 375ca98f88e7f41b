// The TIFF toolkit writes the same bytes and codes PackBits the same in the
// host build and in the emulated DLL.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"
#include "TiffTestSupport.h"
#include "temp_dir.h"

namespace tiff_guest_test {

using Bytes = std::vector<std::uint8_t>;
using ima_guest_testing::ImaGuestSession;

// Pixels with runs of every length and noisy stretches.
Bytes mixedPixels(std::size_t n, std::uint32_t seed) {
  // The generator is a 32-bit multiply-and-add that wraps, so a given seed yields the same pixels
  // on each run and a failure can be repeated.
  Bytes pixels(n);
  std::size_t i = 0;
  while (i < n) {
    seed = seed * 1664525u + 1013904223u;
    // The top byte gives a run of 1 to 140, so some runs pass the 128 bytes that one PackBits
    // packet can hold.
    const std::size_t run = 1 + (seed >> 24) % 140;
    const bool same = (seed >> 8) & 1;
    // Testing i as well as k cuts the last run off at n, and n of zero never gets here.
    for (std::size_t k = 0; k < run && i < n; ++k, ++i) {
      seed = seed * 1664525u + 1013904223u;
      // A uniform run repeats its own length as the pixel value, while a noisy one takes a fresh
      // byte from the generator for each pixel.
      pixels[i] = same ? static_cast<std::uint8_t>(run) : static_cast<std::uint8_t>(seed >> 16);
    }
  }
  return pixels;
}


TEST(TiffGuest, MemoryFilesMatchTheHostBuild) {
  ImaGuestSession guest;
  korvel::testing::TempDir dir;
  struct Case {
    std::uint32_t width, height, compression, bigEndian;
  };
  // The PackBits case is large enough to fill the write buffer mid-strip.
  const Case cases[] = {{5, 3, 1, 0}, {5, 3, 1, 1}, {33, 20, 32773, 0}, {400, 17, 32773, 1}};
  for (const Case &c : cases) {
    const Bytes pixels = mixedPixels(std::size_t{c.width} * c.height * 3, c.width);
    // Twice the pixel bytes plus 4096 leaves room for the header, directory and any PackBits
    // growth: 5 x 3 gives 45 pixel bytes and a 4186 byte buffer.
    const std::uint32_t size = static_cast<std::uint32_t>(pixels.size() * 2 + 4096);
    Bytes host(size);
    const std::uint32_t used =
        TiffWriteMemoryFile(pixels.data(), c.width, c.height, c.compression, c.bigEndian, host.data(), size);
    // A result of zero, or one too small to hold a plausible file, stops the test before the
    // buffers are compared.
    ASSERT_GT(used, pixels.size() / 4);
    host.resize(used);
    // The guest writes to its own address space, so the output is reserved there and copied back
    // with bytes() after the call.
    const std::uint32_t out = guest.reserve(size);
    EXPECT_EQ(guest.call("TiffWriteMemoryFile",
                         {guest.put(pixels.data(), pixels.size()), c.width, c.height, c.compression, c.bigEndian, out,
                          size}),
              used);
    EXPECT_EQ(guest.bytes(out, used), host) << c.width << "x" << c.height;

    // And the file is what libtiff reads.
    const std::string name = (dir / ("guest" + std::to_string(c.width) + ".tif")).string();
    tiff_test_support::writeBytes(name, host);
    TIFF *tif = TIFFOpen(name.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    Bytes rows(pixels.size());
    for (std::uint32_t row = 0; row < c.height; ++row)
      ASSERT_EQ(TIFFReadScanline(tif, rows.data() + row * c.width * 3, row, 0), 1);
    EXPECT_EQ(rows, pixels);
    TIFFClose(tif);
  }
}

TEST(TiffGuest, PackBitsMatchesTheHostBuild) {
  ImaGuestSession guest;
  // Equal runs of 128, 129 and 130 lie on and just past the longest PackBits packet, and the last
  // input puts a two-byte run between single bytes.
  std::vector<Bytes> inputs{Bytes(128, 9), Bytes(129, 9), Bytes(130, 9), Bytes{'A', 'B', 'B', 'C'}};
  for (std::uint32_t seed = 1; seed <= 6; ++seed) inputs.push_back(mixedPixels(300 * seed, seed));
  for (const Bytes &input : inputs) {
    const auto count = static_cast<std::uint32_t>(input.size());
    // Longer inputs get rows of 97 bytes that do not divide them evenly: 300 bytes make three rows
    // and a remainder of 9.
    const std::uint32_t rowSize = count > 200 ? 97 : count;
    Bytes encoded(2 * count + 16);
    const std::uint32_t length = TiffPackBitsEncode(input.data(), count, rowSize, encoded.data());
    encoded.resize(length);
    const std::uint32_t raw = guest.put(input.data(), input.size());
    const std::uint32_t out = guest.reserve(2 * count + 16);
    EXPECT_EQ(guest.call("TiffPackBitsEncode", {raw, count, rowSize, out}), length);
    EXPECT_EQ(guest.bytes(out, length), encoded);

    Bytes decoded(count);
    EXPECT_EQ(TiffPackBitsDecode(encoded.data(), length, decoded.data(), count), 0u);
    EXPECT_EQ(decoded, input);
    const std::uint32_t target = guest.reserve(count);
    // The guest decodes the host's encoding, so this check holds even on its own, without the
    // guest's encoder.
    EXPECT_EQ(guest.call("TiffPackBitsDecode", {guest.put(encoded.data(), length), length, target, count}), 0u);
    EXPECT_EQ(guest.bytes(target, count), input);
  }
}

}  // namespace tiff_guest_test
