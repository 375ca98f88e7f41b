// A graph of point operations computes the same bytes, tile by tile and
// rectangle by rectangle, in the host build and in the emulated DLL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace ima_point_operation_guest_test {

using ima_guest_testing::ImaGuestSession;
using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<std::int32_t>;

struct Case {
  Words geometry;  // width, height, bands, tile width, tile height
  Words offsets;
  bool grouped;
};

const Case kCases[] = {
    {{300, 200, 3, 64, 48}, {10, -3, 200}, false},  // tiles grow to 128 x 96: a 3 x 3 grid with clipped edges
    {{257, 130, 1, 0, 0}, {1}, false},              // one tile of the whole image
    {{40, 30, 4, 16, 16}, {5, 5, 5, 5, 5}, false},
    {{150, 90, 2, 0, 0}, {7, 9, -1}, true},  // two operations in a group, one after it
    {{0, 10, 1, 0, 0}, {1}, false},          // refused
    {{10, 10, 1, 0, 0}, {1}, true},          // refused: a group needs an operation after it
};

TEST(ImaPointOperationGuest, AChainOfOffsetsMatchesTheHostBuild) {
  ImaGuestSession guest;
  unsigned seed = 29;
  int computed = 0;
  for (const Case &c : kCases) {
    const Words &g = c.geometry;
    const std::size_t samples = static_cast<std::size_t>(std::abs(g[0] * g[1] * g[2]));
    const std::size_t middle = static_cast<std::size_t>(std::abs(((g[0] + 1) / 2) * ((g[1] + 1) / 2) * g[2]));
    Bytes source(samples + 1);
    std::srand(seed++);
    for (std::uint8_t &b : source) b = static_cast<std::uint8_t>(std::rand());
    const auto capacity = static_cast<std::int32_t>(samples + middle + 1);
    Words words = g;
    words.push_back(static_cast<std::int32_t>(c.offsets.size()));
    words.push_back(capacity);
    words.push_back(c.grouped ? 1 : 0);
    words.insert(words.end(), c.offsets.begin(), c.offsets.end());
    Bytes host(static_cast<std::size_t>(capacity));
    const std::uint32_t bytes = ImaPointChainRender(words.data(), source.data(), host.data());
    if (bytes != 0) {
      ++computed;
      EXPECT_EQ(bytes, samples + middle) << g[0] << "x" << g[1];
      // The middle rectangle is the source plus every offset.
      std::int32_t total = 0;
      for (std::int32_t offset : c.offsets) total += offset;
      const std::int32_t x0 = g[0] / 4, y0 = g[1] / 4, w = (g[0] + 1) / 2, h = (g[1] + 1) / 2;
      int wrong = 0;
      for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
          for (std::int32_t b = 0; b < g[2]; ++b) {
            const std::uint8_t expected =
                static_cast<std::uint8_t>(source[static_cast<std::size_t>(((y0 + y) * g[0] + x0 + x) * g[2] + b)] + total);
            if (host[samples + static_cast<std::size_t>((y * w + x) * g[2] + b)] != expected) ++wrong;
          }
      EXPECT_EQ(wrong, 0) << g[0] << "x" << g[1];
    }
    const std::uint32_t out = guest.reserve(static_cast<std::size_t>(capacity));
    EXPECT_EQ(guest.call("ImaPointChainRender",
                         {guest.put(words.data(), words.size() * 4), guest.put(source.data(), source.size()), out}),
              bytes)
        << g[0] << "x" << g[1];
    EXPECT_EQ(guest.bytes(out, bytes), Bytes(host.begin(), host.begin() + bytes)) << g[0] << "x" << g[1];
  }
  EXPECT_EQ(computed, 4);
}

}  // namespace ima_point_operation_guest_test
