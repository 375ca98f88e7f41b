// The colour-negative correction as the 32-bit DLL runs it: the export
// called in the emulated processor on planes, record and table in guest
// memory gives the host build's samples and record, bit for bit, for widths
// with and without a tail and for random records and tables.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "ImaGuestSession.h"
#include "PIExports.h"
#include "colNegKernel.h"
#include "emu.h"

namespace pi_color_correct_guest_test {

using ima_guest_testing::ImaGuestSession;

template <class T>
std::vector<T> fromBytes(const std::vector<std::uint8_t> &bytes) {
  std::vector<T> values(bytes.size() / sizeof(T));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
  return values;
}

TEST(PIColorCorrectGuest, TheEmulatedExportGivesTheHostBuildsSamplesAndRecord) {
  ImaGuestSession guest;
  std::mt19937 random(1812);
  std::vector<std::uint32_t> table(16384);
  for (std::uint32_t &entry : table) entry = static_cast<std::uint32_t>(random());
  const std::uint32_t guestTable = guest.put(table.data(), table.size() * 4);
  struct Size {
    std::int32_t width, height;
  };
  for (const Size size : {Size{8, 2}, Size{9, 2}, Size{3, 5}, Size{37, 6}, Size{64, 3}, Size{0, 4}}) {
    for (int trial = 0; trial < 4; ++trial) {
      PIColorCorrectParams params{};
      for (auto &row : params.coefficients)
        for (auto &lanes : row)
          for (std::int16_t &c : lanes) c = static_cast<std::int16_t>(random());
      for (auto &lanes : params.offsets)
        for (std::int16_t &o : lanes) o = static_cast<std::int16_t>(static_cast<std::int16_t>(random()) / 8);
      std::vector<std::uint16_t> planes(static_cast<std::size_t>(3 * size.width * size.height) + 1);
      for (std::uint16_t &s : planes) s = static_cast<std::uint16_t>(random());

      const std::uint32_t mark = guest.session().heap_top;
      const std::uint32_t guestPlanes = guest.put(planes.data(), planes.size() * 2);
      const std::uint32_t guestParams = guest.put(&params, sizeof params);
      const std::uint32_t answer = guest.call(
          "PIColorCorrectColNegPlanarScan",
          {guestPlanes, static_cast<std::uint32_t>(size.width), static_cast<std::uint32_t>(size.height), guestParams,
           guestTable});

      std::vector<std::uint16_t> hostPlanes = planes;
      PIColorCorrectParams hostParams = params;
      ASSERT_EQ(PIColorCorrectColNegPlanarScan(hostPlanes.data(), size.width, size.height, &hostParams, table.data()),
                0);
      EXPECT_EQ(answer, 0u);
      EXPECT_EQ(fromBytes<std::uint16_t>(guest.bytes(guestPlanes, planes.size() * 2)), hostPlanes)
          << size.width << "x" << size.height;
      const auto *record = reinterpret_cast<const std::uint8_t *>(&hostParams);
      EXPECT_EQ(guest.bytes(guestParams, sizeof params), std::vector<std::uint8_t>(record, record + sizeof hostParams))
          << "the record with the kernel's constants";
      guest.session().heap_top = mark;
    }
  }
}

}  // namespace pi_color_correct_guest_test
