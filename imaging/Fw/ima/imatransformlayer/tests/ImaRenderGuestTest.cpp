// A graph rendered from its sink on the calling thread, a kernel computed
// alone, and a value fetched through a value input's kernel come out the
// same, byte for byte, in the host build and in the emulated DLL.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ImaGuestSession.h"
#include "ImaRenderContext.h"
#include "KorvelIMAuEntries.h"

namespace ima_render_guest_test {

using ima_guest_testing::ImaGuestSession;
using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<std::int32_t>;

// width, height, tile, steps.
const Words kCases[] = {
    {300, 200, 128, 2},  // 3 x 2 tiles, edge tiles clipped
    {64, 48, 16, 3},     // tiles grow to 128: one tile
    {130, 10, 256, 0},   // the source straight into the sink
    {0, 10, 128, 1},     // refused
};

TEST(ImaRenderGuest, RenderedGraphMatchesTheHostBuild) {
  ImaGuestSession guest;
  int rendered = 0;
  for (Words geometry : kCases) {
    const std::size_t samples = static_cast<std::size_t>(geometry[0] > 0 ? geometry[0] * geometry[1] * 3 : 0);
    const std::int32_t capacity = static_cast<std::int32_t>(samples * 2 + 16 + 1);
    geometry.push_back(capacity);
    Bytes host(static_cast<std::size_t>(capacity));
    Words hostWork(3, -1);
    const std::uint32_t bytes = ImaRenderProbeGraph(geometry.data(), host.data(), hostWork.data());
    if (bytes != 0) {
      ++rendered;
      EXPECT_EQ(bytes, samples * 2 + 16) << geometry[0] << "x" << geometry[1];
      EXPECT_EQ(hostWork[2], ImaRenderContext::Done);
      EXPECT_EQ(hostWork[0], hostWork[1]);
      // No status unconnected, then the value for the requesting item, then
      // the one set at the output, which needs no computing.
      Words values(4);
      std::memcpy(values.data(), host.data() + samples * 2, 16);
      const std::int32_t base = geometry[0] + geometry[3];
      EXPECT_EQ(values, (Words{0, 1, base * 3 + 2, base - 5})) << geometry[0] << "x" << geometry[1];
    }
    const std::uint32_t out = guest.reserve(static_cast<std::size_t>(capacity));
    const Words noWork(3, -1);
    const std::uint32_t work = guest.put(noWork.data(), 12);
    EXPECT_EQ(guest.call("ImaRenderProbeGraph", {guest.put(geometry.data(), geometry.size() * 4), out, work}), bytes)
        << geometry[0] << "x" << geometry[1];
    EXPECT_EQ(guest.bytes(out, bytes), Bytes(host.begin(), host.begin() + bytes)) << geometry[0] << "x" << geometry[1];
    if (bytes != 0) {
      const auto *hostWords = reinterpret_cast<const std::uint8_t *>(hostWork.data());
      EXPECT_EQ(guest.bytes(work, 12), Bytes(hostWords, hostWords + 12)) << geometry[0] << "x" << geometry[1];
    }
  }
  EXPECT_EQ(rendered, 3);
}

}  // namespace ima_render_guest_test
