// A chain through a coordinate space (build, select, convert a range to
// pixels and back) gives the same bytes in the host build and in the
// emulated DLL.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace ima_coord_guest_test {

using ima_guest_testing::ImaGuestSession;

// Runs ImaXyCoordSpaceConvertRange in the host build and again through ImaGuestSession, then
// compares the return values and the output buffers. One session serves the whole table, and each
// row is tried with axis 0, 1 and 2 and with both round flags. The host's return value is also
// checked against the table, so two builds that wrongly accept or refuse alike are still noticed.
TEST(CoordGuest, RangeConversionChain) {
  struct Case {
    double width, height, rate, min, extent;
    bool valid;
  };
  const Case cases[] = {
      {2, 1, 300, 0, 1, true},         {2, 1, 300, 0.001, 0.002, true}, {2, 1, 300, 1.5, 0.5, true},
      {2, 1, 300, -0.25, 3, true},     {8.5, 11, 72, 1.1, 2.35, true},  {0.5, 0.25, 2.5, 0, 0.3, true},
      {36, 24, 4000, 12.3456, 0.0001, true}, {1, 1, 1, 0.5, 0, true},  {3.3, 7.7, 333.3, 2.2, 1.1, true},
      {2, 1, 300, 1, -1, false},       {2, 1, 0.1, 0, 1, false},        {2, 1, std::nan(""), 0, 1, false},
  };
  ImaGuestSession guest;
  for (const Case &c : cases) {
    const double in[5] = {c.width, c.height, c.rate, c.min, c.extent};
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      for (std::uint32_t round = 0; round < 2; ++round) {
        // Both output buffers start at -7, so a slot that one build writes and the other leaves
        // alone shows up as a difference.
        double host[5] = {-7, -7, -7, -7, -7};
        const std::uint32_t converted = ImaXyCoordSpaceConvertRange(in, axis, round, host);
        // Success needs a valid row and axis 0 or 1; axis 2 has to return 0 whatever the row
        // holds.
        EXPECT_EQ(converted, c.valid && axis < 2 ? 1u : 0u) << c.width << "x" << c.height << " at " << c.rate;
        const std::uint32_t out = guest.put(std::vector<double>(5, -7).data(), sizeof host);
        EXPECT_EQ(guest.call("ImaXyCoordSpaceConvertRange", {guest.put(in, sizeof in), axis, round, out}), converted)
            << c.width << "x" << c.height << " at " << c.rate << ", axis " << axis;
        std::vector<std::uint8_t> expected(sizeof host);
        // Comparing bytes is stricter than comparing doubles: 0.0 and -0.0 would differ here.
        std::memcpy(expected.data(), host, sizeof host);
        EXPECT_EQ(guest.bytes(out, sizeof host), expected)
            << c.width << "x" << c.height << " at " << c.rate << ", range " << c.min << "+" << c.extent << ", axis "
            << axis << ", round " << round;
      }
    }
  }
}

}  // namespace ima_coord_guest_test
