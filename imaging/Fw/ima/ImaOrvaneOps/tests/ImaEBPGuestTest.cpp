// The EBP operations and lens falloff compute the same samples in the host
// build and in the emulated DLL, for 8-bit and 12-bit images, alone and
// chained.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace ima_ebp_guest_test {

using ima_guest_testing::ImaGuestSession;
using Bytes = std::vector<std::uint8_t>;

// A textured frame with dark, nearly neutral areas and a bright corner:
// every operation has something to change.
Bytes frame(std::int32_t code, std::int32_t width, std::int32_t height, std::uint32_t seed) {
  const std::int32_t size = code == 0 ? 1 : 2, max = code == 0 ? 255 : 4095;
  Bytes bytes(static_cast<std::size_t>(width) * height * 3 * size);
  std::size_t at = 0;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      for (std::int32_t b = 0; b < 3; ++b) {
        seed = seed * 1664525u + 1013904223u;
        const std::int32_t base = x < width / 3 ? max / 12 : (x * max) / width * (y + 1) / height + b * max / 20;
        std::int32_t v = base + static_cast<std::int32_t>(seed >> 28) * max / 255;
        v = v > max ? max : v;
        bytes[at++] = static_cast<std::uint8_t>(v & 0xff);
        if (size == 2) bytes[at++] = static_cast<std::uint8_t>(v >> 8);
      }
  return bytes;
}

TEST(ImaEBPGuest, EveryOperationMatchesTheHostBuild) {
  // The wide frame spans two columns of the black print's tiles. One
  // session per depth and size (six small frames fit its heap). The chain
  // runs on the narrow frame only: emulated, it costs seconds per frame,
  // while each operation alone has met the wide one.
  const std::int32_t sizes[][2] = {{67, 21}, {270, 12}};
  std::uint32_t seed = 11;
  int changed = 0;
  for (std::int32_t code : {0, 1})
    for (const auto &wh : sizes) {
      ImaGuestSession guest;
      const std::int32_t last = wh[0] == sizes[0][0] ? 5 : 4;
      for (std::int32_t which = 0; which <= last; ++which) {
        Bytes source = frame(code, wh[0], wh[1], seed++);
        const auto capacity = static_cast<std::int32_t>(source.size());
        const std::int32_t words[] = {which, code, wh[0], wh[1], capacity};
        Bytes host(source.size());
        const std::uint32_t bytes = ImaEBPRender(words, source.data(), host.data());
        EXPECT_EQ(bytes, source.size()) << which << " " << code << " " << wh[0];
        if (host != source) ++changed;
        const std::uint32_t out = guest.reserve(static_cast<std::uint32_t>(source.size()));
        EXPECT_EQ(guest.call("ImaEBPRender", {guest.put(words, sizeof words), guest.put(source.data(), source.size()), out}),
                  bytes)
            << which << " " << code << " " << wh[0];
        EXPECT_EQ(guest.bytes(out, bytes), Bytes(host.begin(), host.begin() + bytes))
            << which << " " << code << " " << wh[0];
      }
    }
  // Levels that already span the range can leave a frame as it was; the
  // others change it.
  EXPECT_GE(changed, 16);
}

TEST(ImaEBPGuest, RefusalsMatch) {
  ImaGuestSession guest;
  Bytes source(64 * 3);
  const std::int32_t cases[][5] = {{6, 0, 8, 8, 192}, {0, 3, 8, 8, 192}, {0, 0, 0, 8, 192}, {0, 0, 8, 8, 10}};
  for (const auto &words : cases) {
    Bytes host(192);
    EXPECT_EQ(ImaEBPRender(words, source.data(), host.data()), 0u);
    EXPECT_EQ(guest.call("ImaEBPRender", {guest.put(words, sizeof words), guest.put(source.data(), source.size()),
                                          guest.reserve(192)}),
              0u);
  }
}

}  // namespace ima_ebp_guest_test
