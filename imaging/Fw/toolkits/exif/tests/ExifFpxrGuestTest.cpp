// The FlashPix layouts come out the same, byte for byte, from the host build
// and from the emulated DLL.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace exif_fpxr_guest_test {

using Bytes = std::vector<std::uint8_t>;
using ima_guest_testing::ImaGuestSession;

TEST(ExifFpxrGuest, LayoutsMatchTheHostBuild) {
  ImaGuestSession guest;
  // The flag values 0 to 3 are covered, and two cases hold numbers above the signed 32-bit range,
  // which would show a sign error at the border between host and guest.
  const struct {
    std::uint32_t size, flags, prop2, prop3, seconds;
  } cases[] = {
      {0, 0, 0, 0, 0},
      {1000, 1, 0, 0, 1709802303},
      {100000, 3, 640, 480, 4000000000u},
      {65235, 2, 1, 0xFFFFFFFFu, 86400},
      {65236, 3, 7, 9, 1},
  };
  for (const auto &c : cases) {
    Bytes data(c.size);
    // Adding i / 977 keeps the pattern from repeating every 256 bytes, so data placed at a wrong
    // offset is noticed.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 31 + i / 977);
    const std::uint32_t capacity = c.size + 8192;
    Bytes host(capacity, 0);
    const std::uint32_t hostLength =
        ExifFpxrLayouts(data.data(), c.size, c.flags, c.prop2, c.prop3, c.seconds, host.data(), capacity);
    // Length 0 means refusal, so two equal failures cannot pass as a match.
    ASSERT_GT(hostLength, 0u) << c.size;
    // The guest works on its own memory: the input is copied there, and both buffers are passed as
    // 32-bit guest addresses.
    const std::uint32_t in = guest.put(data.data(), data.size());
    const std::uint32_t out = guest.reserve(capacity);
    ASSERT_EQ(guest.call("ExifFpxrLayouts", {in, c.size, c.flags, c.prop2, c.prop3, c.seconds, out, capacity}),
              hostLength)
        << c.size;
    EXPECT_EQ(guest.bytes(out, hostLength), Bytes(host.begin(), host.begin() + hostLength)) << c.size;
  }
  // Too little room is refused alike.
  Bytes small(100);
  EXPECT_EQ(ExifFpxrLayouts(small.data(), 10, 1, 0, 0, 0, small.data(), 100), 0u);
  EXPECT_EQ(guest.call("ExifFpxrLayouts", {guest.reserve(16), 10, 1, 0, 0, 0, guest.reserve(100), 100}), 0u);
}

}  // namespace exif_fpxr_guest_test
