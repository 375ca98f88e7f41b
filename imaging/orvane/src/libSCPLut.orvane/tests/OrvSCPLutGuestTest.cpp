// The scanner tables and their results come out the same, bit for bit, in
// the emulated DLL as in the host build, on the same input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"
#include "OrvSCPLutDPI.h"

namespace orv_scp_lut_guest_test {

using ima_guest_testing::ImaGuestSession;

constexpr std::uint32_t kTextSize = 512;
// 12288 values of 16 bits, which is why the guest buffers below are kTableValues * 2 = 24576 bytes
// long.
constexpr std::uint32_t kTableValues = 3 * 4096;

// One input set for both builds. The seven values cross to the guest as 14 raw bytes, so their
// type and count must stay in step with that size.
struct Case {
  const char *what;
  bool use;
  std::int16_t offsetOption;
  bool visualWeighting;
  double proportional;
  double threshold;
  std::int16_t values[7];
  std::int32_t valid;
};

// Makes the option bytes once on the host, so both builds read an identical image; options that
// Case does not name keep their defaults.
std::vector<std::uint8_t> optionsOf(const Case &c) {
  OrvSCPLutDPI dpi;
  dpi.m_useSCPLut = c.use;
  dpi.m_offsetOption = c.offsetOption;
  dpi.m_visualWeighting = c.visualWeighting;
  dpi.m_proportionalCorrection = c.proportional;
  dpi.m_slopeDeltaThreshold = c.threshold;
  std::vector<std::uint8_t> bytes(OrvSCPLutDPI::kByteSize);
  EXPECT_TRUE(!dpi.copyToBytes(bytes.data()));
  return bytes;
}

// Comparing raw bytes is stricter than comparing doubles: 0.0 and -0.0 differ here, and equal NaN
// patterns match.
template <class T>
std::vector<std::uint8_t> bytesOf(const std::vector<T> &values) {
  std::vector<std::uint8_t> bytes(values.size() * sizeof(T));
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

TEST(OrvSCPLutGuest, TheTablesAndResultsOfOneFrame) {
  const std::vector<Case> cases = {
      {"switched off", false, 0, false, 0.0, 2.0, {1200, 30, -800, 20, 100, 200, 300}, 1},
      {"zero pivot", true, 2, false, 1.0, 2.0, {1200, 30, -800, 20, 100, 200, 300}, 1},
      {"axis offsets, weighted", true, 0, true, 0.5, 0.1, {-900, -45, 650, 12, 80, 150, 240}, 1},
      {"minimum-density pivot", true, 1, true, 1.5, 0.3, {2500, 0, 2500, 0, 350, 420, 510}, 1},
      {"values not the order's", true, 1, false, 1.0, 2.0, {1200, 30, -800, 20, 100, 200, 300}, 0},
      {"a neutral axis against no limit", true, 2, false, 1.0, 0.0, {0, 0, 0, 0, 0, 0, 0}, 1},
  };
  ImaGuestSession guest;
  for (const Case &c : cases) {
    const std::vector<std::uint8_t> options = optionsOf(c);
    // Both sides start from the same -1 fill, so an entry that only one build writes shows up as a
    // difference.
    std::vector<std::int16_t> hostTables(kTableValues, -1);
    std::vector<double> hostResults(10, -1.0);
    char hostText[kTextSize];
    const std::uint32_t hostCode = OrvSCPLutBuildTables(options.data(), c.values, c.valid, hostTables.data(),
                                                        hostResults.data(), hostText, kTextSize);

    const std::uint32_t tables = guest.put(std::vector<std::int16_t>(kTableValues, -1).data(), kTableValues * 2);
    const std::uint32_t results = guest.put(std::vector<double>(10, -1.0).data(), 80);
    const std::uint32_t text = guest.reserve(kTextSize);
    // Every argument travels as a 32-bit word: buffers as guest addresses, and valid through a
    // cast.
    const std::uint32_t code =
        guest.call("OrvSCPLutBuildTables", {guest.put(options.data(), options.size()), guest.put(c.values, 14),
                                            static_cast<std::uint32_t>(c.valid), tables, results, text, kTextSize});
    EXPECT_EQ(code, hostCode) << c.what;
    EXPECT_EQ(guest.text(text), hostText) << c.what;
    EXPECT_EQ(guest.bytes(tables, kTableValues * 2), bytesOf(hostTables)) << c.what;
    EXPECT_EQ(guest.bytes(results, 80), bytesOf(hostResults)) << c.what;
    // The one case meant to fail: the inner return code 6300 appears only in the text, while the
    // call itself returns 1.
    if (std::string(c.what) == "a neutral axis against no limit") {
      EXPECT_EQ(hostCode, 1u);
      EXPECT_STREQ(hostText, "Function: OrvSCPLutCapabilityImpl::analyze: SbaBuildSCPLuts failed, return code 6300");
    } else {
      EXPECT_EQ(hostCode, 0u) << c.what << ": " << hostText;
    }
    // Entry 2000 tells whether a correction was applied: an unused table maps 2000 to itself and
    // leaves result 9 at 0. The failing case has threshold 0.0 and code 1, so it enters neither
    // branch.
    if (c.use && c.valid && c.threshold > 0.0) {
      EXPECT_NE(hostTables[2000], 2000) << c.what;
      EXPECT_GT(hostResults[9], 0.0) << c.what;
    } else if (hostCode == 0) {
      EXPECT_EQ(hostTables[2000], 2000) << c.what;
      EXPECT_EQ(hostResults[9], 0.0) << c.what;
    }
  }
}

}  // namespace orv_scp_lut_guest_test
