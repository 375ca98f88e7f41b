// The scene-balance capability's passes give the same bytes in the
// emulated DLL as in the host build, on the shipped parameter set, pcode
// and sector table and the same frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"
#include "OrvSbaDPI.h"
#include "OrvSbaOrderFixture.h"
#include "OrvSfsTableDPI.h"
#include "SbaRecords.h"
#include "sbaSwitchesOf.h"

namespace orv_sba_capability_guest_test {

using ima_guest_testing::ImaGuestSession;
using orv_sba_order_fixture::Frame;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

const fs::path kShippedSba = fs::path(KORVEL_ORVANE_PARAMETERS) / "sba";
constexpr std::uint32_t kTextSize = 512;
constexpr std::uint32_t kFacts = 9;
constexpr std::uint32_t kTableValues = 3 * 4096;

template <class T>
Bytes bytesOf(const T *values, std::size_t n) {
  // Outputs are compared as raw bytes, so a difference in any bit counts, padding included.
  Bytes bytes(n * sizeof(T));
  if (n != 0) std::memcpy(bytes.data(), values, bytes.size());
  return bytes;
}

Bytes fileBytes(const fs::path &path) {
  // A file that cannot be opened gives an empty vector, not an error.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The frame's samples moved to three planes.
Frame banded(Frame frame) {
  const std::size_t n = frame.samples.size() / 3;
  std::vector<std::int16_t> planes(frame.samples.size());
  // Sample b of pixel i moves from 3i + b to bn + i: the green of pixel 2 goes from index 7 to n +
  // 2.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t b = 0; b < 3; ++b) planes[b * n + i] = frame.samples[3 * i + b];
  frame.samples = planes;
  frame.image.layout = ORV_BAND_INTERLEAVED;
  // The assignment above can move the samples to another buffer, so the image has to be pointed at
  // them again.
  frame.image.image = frame.samples.data();
  return frame;
}

Frame spliced(std::int32_t columns) {
  Frame frame(1800, 0);
  // Only the first sample of each pixel, the red, is raised, in the rightmost columns: 24 columns
  // of a 192-column frame are 168 to 191.
  for (std::int32_t y = 0; y < frame.image.height; ++y)
    for (std::int32_t x = frame.image.width - columns; x < frame.image.width; ++x)
      frame.samples[3 * (y * frame.image.width + x)] = 3500;
  return frame;
}

struct Case {
  const char *what;
  Frame frame;
  std::vector<std::int16_t> dmin;  // empty: none stored
  bool withStatistics;
  std::int32_t fastray;
  std::int16_t splicePct;  // −1: 0, with the two-population checks
  bool withRecord;
};

TEST(OrvSbaCapabilityGuest, OneSceneThroughBothPasses) {
  const OrvSbaDPI dpi((kShippedSba / "SbaDPI" / "sba-CN-default.dpi").string());
  ASSERT_TRUE(dpi.getError() == orvNoError);
  const Bytes pcode = fileBytes(kShippedSba / "Pcode" / "pcode-CN-default.pcd");
  const OrvSfsTableDPI sectors((kShippedSba / "Sfs" / "sfsTable-CN-default.sfs").string());
  ASSERT_TRUE(sectors.getError() == orvNoError);
  SbaFOSResults statistics{};
  for (int c = 0; c < 3; ++c) {
    statistics.orderFpo[c] = 1790;
    statistics.fosOrderAvg[c] = 1810;
    statistics.fosDmin[c] = 1500;
  }
  statistics.numPixels = 400;
  // A record with a flash and a capture date.
  std::vector<std::uint8_t> record(kSbaIxRecordSize, 0);
  const std::int32_t flash = 2;
  std::memcpy(&record[268], &flash, 4);
  // Marks the date as present; with 0 here the switches ignore the year, month, day and hour that
  // follow from offset 358.
  record[356] = 1;
  const std::uint16_t date[4] = {2004, 6, 12, 18};
  std::memcpy(&record[358], date, sizeof date);

  Frame lines(1800, 0);
  // Only the layout label changes, not the samples: this case is there to be refused.
  lines.image.layout = ORV_LINE_INTERLEAVED;
  const Case cases[] = {
      {"dark, first pass only", Frame(1650, 0), {}, false, 0, 0, false},
      {"light with statistics", Frame(1950, 0), {}, true, 0, 0, false},
      {"warm, stored minimum, Fastray", Frame(1800, 60), {50, 1200, 4000}, true, 1, 0, true},
      {"bands, cool", banded(Frame(1700, -40)), {}, false, 0, 0, false},
      {"a splice cut off", spliced(24), {}, true, 0, 20, false},
      {"two column populations", spliced(96), {}, false, 0, -1, false},
      {"line interleaved", lines, {}, false, 0, 0, false},
  };
  ImaGuestSession guest;
  for (const Case &c : cases) {
    // A fresh copy for each case, so one case's splice share does not carry over to the next.
    SbaParams params = dpi.params;
    params.splicePct = std::max<std::int16_t>(c.splicePct, 0);
    const std::int16_t *dmin = c.dmin.empty() ? nullptr : c.dmin.data();
    const SbaFOSResults *fos = c.withStatistics ? &statistics : nullptr;
    const std::uint8_t *ix = c.withRecord ? record.data() : nullptr;

    std::array<std::int32_t, kFacts> hostFacts{};
    SbaExposureRecord hostExposure{};
    SbaPreferenceRecord hostPreference{};
    // Both sides start with −1 in every table value, so the tables can be compared even when the
    // call is refused and leaves them unwritten.
    std::vector<std::int16_t> hostTables(kTableValues, -1);
    char hostText[kTextSize];
    const std::uint32_t hostCode = OrvSbaBalanceScene(
        &params, pcode.data(), static_cast<std::int32_t>(pcode.size()), sectors.table, ix, &c.frame.image, dmin, fos,
        c.fastray, hostFacts.data(), &hostExposure, &hostPreference, hostTables.data(), hostText, kTextSize);

    const std::uint32_t samples = guest.put(c.frame.samples.data(), 2 * c.frame.samples.size());
    const OrvImageData &im = c.frame.image;
    // The image cannot be copied over as it stands, since its sample pointer is a host address. It
    // is rebuilt as nine 32-bit words, the last being the guest address of the samples.
    const std::uint32_t imageWords[9] = {
        static_cast<std::uint32_t>(im.metric),       static_cast<std::uint32_t>(im.layout),
        static_cast<std::uint32_t>(im.packing),      static_cast<std::uint32_t>(im.width),
        static_cast<std::uint32_t>(im.height),       static_cast<std::uint32_t>(im.nBands),
        static_cast<std::uint32_t>(im.bitsPerPixel), static_cast<std::uint32_t>(im.lineStride),
        samples};
    const std::uint32_t facts = guest.reserve(4 * kFacts);
    // The host's record sizes are used for the guest's memory, so the comparison needs both builds
    // to lay these records out alike.
    const std::uint32_t exposure = guest.reserve(sizeof(SbaExposureRecord));
    const std::uint32_t preference = guest.reserve(sizeof(SbaPreferenceRecord));
    const std::uint32_t tables = guest.put(std::vector<std::int16_t>(kTableValues, -1).data(), 2 * kTableValues);
    const std::uint32_t text = guest.reserve(kTextSize);
    // The arguments keep the order of the host call above, with pointers replaced by guest
    // addresses and an absent input passed as address 0, as the host passes null.
    const std::uint32_t code = guest.call(
        "OrvSbaBalanceScene",
        {guest.put(&params, sizeof params), guest.put(pcode.data(), pcode.size()),
         static_cast<std::uint32_t>(pcode.size()), guest.put(sectors.table, sizeof sectors.table),
         ix != nullptr ? guest.put(ix, record.size()) : 0u, guest.put(imageWords, sizeof imageWords),
         dmin != nullptr ? guest.put(dmin, 6) : 0u, fos != nullptr ? guest.put(fos, sizeof *fos) : 0u,
         static_cast<std::uint32_t>(c.fastray), facts, exposure, preference, tables, text, kTextSize});

    EXPECT_EQ(code, hostCode) << c.what;
    EXPECT_EQ(guest.text(text), hostText) << c.what;
    EXPECT_EQ(guest.bytes(facts, 4 * kFacts), bytesOf(hostFacts.data(), kFacts)) << c.what;
    EXPECT_EQ(guest.bytes(exposure, sizeof hostExposure), bytesOf(&hostExposure, 1)) << c.what;
    EXPECT_EQ(guest.bytes(preference, sizeof hostPreference), bytesOf(&hostPreference, 1)) << c.what;
    EXPECT_EQ(guest.bytes(tables, 2 * kTableValues), bytesOf(hostTables.data(), kTableValues)) << c.what;
    if (c.splicePct < 0) {
      // Half the columns bright in red: two sharp peaks, too many columns
      // to cut off.
      EXPECT_EQ(hostFacts[0], 10);
      // All 96 raised columns are counted, but the last check shows that nothing was cropped.
      EXPECT_EQ(hostFacts[1], 96);
      EXPECT_EQ(hostFacts[3], 0);
    }
    if (c.splicePct > 0) {
      // The 24 bright columns at the right are cut off.
      EXPECT_EQ(hostFacts[1], 24);
      EXPECT_EQ(hostFacts[2], 168);
      EXPECT_EQ(hostFacts[3], 1);
    }
    // Equal codes alone would also pass if both sides failed alike, so the expected code is fixed
    // too: 102 for the refused layout, 0 for the other cases.
    if (im.layout == ORV_LINE_INTERLEAVED) {
      EXPECT_EQ(hostCode, 102u);
    } else {
      EXPECT_EQ(hostCode, 0u) << c.what << ": " << hostText;
    }
  }
}

}  // namespace orv_sba_capability_guest_test
