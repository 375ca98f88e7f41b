// The date and red-eye repairs come out the same, bit for bit, in the
// emulated DLL as in the host build, on the same pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DRdateFrontEnd.h"
#include "DRredEyeFrontEnd.h"
#include "DRtestPictures.h"
#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace DRguestTestFile {

using ima_guest_testing::ImaGuestSession;

// One repair request, with both pictures held by value, so the host run and the guest run each
// copy their pixels from the same unchanged samples. The region must hold all four edges, because
// frameOf reads entries 0 to 3 without looking at the size.
struct Case {
  const char* what;
  int32_t type;
  DRtestImage detect;
  DRtestImage fix;
  std::vector<int32_t> region;  // left, top, right, bottom
  std::vector<int32_t> tags;    // pairs, 0 appended
};

// What the host run leaves behind, kept as the reference for the bytes read back from the guest.
// The detect picture is held as well, so a write into it on one side only would show up.
struct Outcome {
  std::vector<int32_t> statuses;
  std::vector<uint8_t> classMap;
  std::vector<uint16_t> detect, fix;
};

// Flattens the sizes and edges into the eight integers both calls take: detect width and height,
// the four region edges, then fix width and height. The order is part of the call's contract.
std::vector<int32_t> frameOf(const Case& c) {
  return {c.detect.width, c.detect.height, c.region[0], c.region[1], c.region[2], c.region[3],
          c.fix.width,    c.fix.height};
}

// Turns typed host results into raw bytes, since the guest session hands memory back as bytes. T
// must be trivially copyable for the memcpy.
template <class T>
std::vector<uint8_t> bytesOf(const std::vector<T>& values) {
  std::vector<uint8_t> bytes(values.size() * sizeof(T));
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

TEST(DRguest, DateAndRedEyeRepairs) {
  using namespace DRtestPictures;
  const DRtestImage date = datePicture(true), noDate = datePicture(false), eyes = face(true);
  const std::vector<int32_t> whole{0, 0, kWidth - 1, kHeight - 1}, faceBand{0, 20, kFaceWidth - 1, 99};
  const std::vector<Case> cases = {
      {"date, line fill", kDRdefectDate, date, date, whole, {}},
      {"date, inverse distance", kDRdefectDate, date, date, whole, {kDRdateTagFixMode, 1}},
      {"date, plain bands, fix twice the size", kDRdefectDate, date, scaled(date, 2, 1), whole,
       {kDRdateTagDetectMode, 2}},
      {"no date", kDRdefectDate, noDate, noDate, whole, {}},
      {"red eyes in a rectangle", kDRdefectRedEye, eyes, eyes, faceBand, {}},
      {"red eye at a click, its ratio moved", kDRdefectRedEye, eyes, eyes, {kLeftEyeX + 9, kEyeY, kLeftEyeX + 9, kEyeY},
       {kDRredEyeTagModifyArea, 40, kDRredEyeTagCalcRatio, 20}},
      {"red eyes, fix twice the size", kDRdefectRedEye, eyes, scaled(eyes, 2, 1), faceBand, {}},
      {"red eyes, fix half the size", kDRdefectRedEye, eyes, scaled(eyes, 1, 2), faceBand, {}},
  };
  ImaGuestSession guest;
  for (const Case& c : cases) {
    const std::vector<int32_t> frame = frameOf(c);
    std::vector<int32_t> tags = c.tags;
    // Two zeros are appended because tags come in pairs; a case without tags still passes a list
    // of two readable entries.
    tags.push_back(0);
    tags.push_back(0);
    const size_t mapBytes = static_cast<size_t>(c.detect.width) * c.detect.height;

    // The statuses start at -99 and the map at 7 here and in the guest. An entry that neither side
    // writes therefore compares equal, and one written by a single side stands out unless it gets
    // the filler value.
    Outcome host{std::vector<int32_t>(kDRguestStatuses, -99), std::vector<uint8_t>(mapBytes, 7), c.detect.samples,
                 c.fix.samples};
    ASSERT_EQ(DRdetectAndFix(c.type, frame.data(), tags.data(), host.detect.data(), host.fix.data(),
                             host.classMap.data(), host.statuses.data()),
              0u)
        << c.what;

    // put gives back a 32-bit guest address, which is used twice: as an argument of the call and
    // afterwards to read the results.
    const uint32_t statuses = guest.put(std::vector<int32_t>(kDRguestStatuses, -99).data(), kDRguestStatuses * 4);
    const uint32_t map = guest.put(std::vector<uint8_t>(mapBytes, 7).data(), static_cast<uint32_t>(mapBytes));
    const uint32_t detectBytes = static_cast<uint32_t>(c.detect.samples.size() * 2);
    const uint32_t fixBytes = static_cast<uint32_t>(c.fix.samples.size() * 2);
    const uint32_t detect = guest.put(c.detect.samples.data(), detectBytes);
    const uint32_t fix = guest.put(c.fix.samples.data(), fixBytes);
    // The arguments keep the order of the host call, with guest addresses where that one has
    // pointers.
    const uint32_t code = guest.call(
        "DRdetectAndFix", {static_cast<uint32_t>(c.type), guest.put(frame.data(), static_cast<uint32_t>(frame.size() * 4)),
                           guest.put(tags.data(), static_cast<uint32_t>(tags.size() * 4)), detect, fix, map, statuses});
    EXPECT_EQ(code, 0u) << c.what;
    EXPECT_EQ(guest.bytes(statuses, kDRguestStatuses * 4), bytesOf(host.statuses)) << c.what;
    EXPECT_EQ(guest.bytes(map, static_cast<uint32_t>(mapBytes)), host.classMap) << c.what;
    EXPECT_EQ(guest.bytes(detect, detectBytes), bytesOf(host.detect)) << c.what;
    EXPECT_EQ(guest.bytes(fix, fixBytes), bytesOf(host.fix)) << c.what;

    // The cases are not idle: each one succeeds and all but one change pixels.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(host.statuses[i], 0) << c.what << " status " << i;
    // Looking at the host's fix samples is enough here, as the guest's were compared with them
    // just above.
    EXPECT_EQ(host.fix != c.fix.samples, std::string(c.what) != "no date") << c.what;
  }
}

} // namespace DRguestTestFile
