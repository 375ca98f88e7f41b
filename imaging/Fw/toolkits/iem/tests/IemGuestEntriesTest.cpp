// The toolkit's entries give the same bytes in the host build and in the
// emulated DLL: every conversion pair under both rules on seeded planes with
// NaNs, infinities and extremes, and label equivalence on random merges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace iem_guest_entries_test {

using ima_guest_testing::ImaGuestSession;

// Runs the same exported entries twice, once by a direct host call and once inside the emulated
// DLL, and compares status and output. Inputs are built once on the host and copied into guest
// memory with put; reserve gives the guest output space, call runs the entry, and bytes reads the
// result back. The small plane of 63 elements leaves room for the special values placed at its
// front.
constexpr std::uint32_t kRows = 7, kCols = 9;

// Code 2 is unsigned char, 3 is short and 4 is float; other codes also get 4 bytes here, so
// callers must pass only 2 to 4.
std::uint32_t elementSize(std::uint32_t code) { return code == 2 ? 1 : code == 3 ? 2 : 4; }

// Seeded elements of a type, with the type's extremes (and for floats NaN,
// the infinities, values past every integer range and fractions near the
// truncation edges) among them.
std::vector<std::uint8_t> planeBytes(std::uint32_t code, std::uint32_t seed) {
  std::mt19937 random(seed);
  const std::uint32_t n = kRows * kCols;
  std::vector<std::uint8_t> bytes(n * elementSize(code));
  if (code == 2) {
    // The cast keeps the low eight bits of each draw.
    for (std::uint32_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(random());
    bytes[0] = 0;
    bytes[1] = 255;
  } else if (code == 3) {
    std::vector<std::int16_t> values(n);
    for (auto &v : values) v = static_cast<std::int16_t>(random());
    // The extremes overwrite the front after the random fill, so they are present for every seed.
    // 255 and 256 sit on either side of the largest unsigned char.
    values[0] = -32768;
    values[1] = 32767;
    values[2] = 255;
    values[3] = 256;
    values[4] = -1;
    std::memcpy(bytes.data(), values.data(), bytes.size());
  } else {
    // 9.3e18 lies just above 2^63 (about 9.22e18), so it overflows even a 64-bit signed integer;
    // 1e-40 is a denormal float.
    const float special[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
                             -std::numeric_limits<float>::max(), 1e19f, -1e19f, 9.3e18f, 255.9f, -0.5f, 300.7f,
                             -1.5f, 32767.9f, -32768.9f, 40000.0f, -40000.0f, 65535.5f, 1e-40f};
    std::vector<float> values(n);
    std::uniform_real_distribution<float> wide(-70000.0f, 70000.0f);
    for (auto &v : values) v = wide(random);
    // Copies 18 floats over the first of the 63 elements; the list must not outgrow kRows * kCols,
    // or this writes past the vector.
    std::memcpy(values.data(), special, sizeof special);
    std::memcpy(bytes.data(), values.data(), bytes.size());
  }
  return bytes;
}

TEST(IemGuestEntries, ConversionsGiveEqualBytes) {
  ImaGuestSession guest;
  for (std::uint32_t from = 2; from <= 4; ++from) {
    const std::vector<std::uint8_t> input = planeBytes(from, 1000 + from);
    // One guest copy of the input serves the six calls for this source type (three targets under
    // two rules).
    const std::uint32_t guestInput = guest.put(input.data(), input.size());
    for (std::uint32_t to = 2; to <= 4; ++to) {
      for (std::uint32_t sansClip = 0; sansClip <= 1; ++sansClip) {
        const std::size_t outSize = kRows * kCols * elementSize(to);
        // Bytes that the host call leaves unwritten keep 0xA5 and so show up as a difference,
        // unless guest memory happens to hold the same value.
        std::vector<std::uint8_t> host(outSize, 0xA5);
        ASSERT_EQ(IemConvertPlane(from, to, sansClip, input.data(), kRows, kCols, host.data()), 0u);
        const std::uint32_t guestOut = guest.reserve(static_cast<std::uint32_t>(outSize));
        ASSERT_EQ(guest.call("IemConvertPlane", {from, to, sansClip, guestInput, kRows, kCols, guestOut}), 0u);
        EXPECT_EQ(guest.bytes(guestOut, outSize), host) << from << " -> " << to << " sansClip " << sansClip;
      }
    }
  }
}

TEST(IemGuestEntries, ConversionRefusesBadArgumentsAlike) {
  ImaGuestSession guest;
  std::uint8_t in[4] = {}, out[4] = {};
  const std::uint32_t guestIn = guest.put(in, 4), guestOut = guest.reserve(4);
  // In turn: an unknown source type, an unknown target type, no rows, and 65536 x 65536 elements,
  // whose product 2^32 wraps to 0 in 32 bits. The buffers hold only four bytes, so the last case
  // must be refused before elements are touched.
  const std::uint32_t cases[][4] = {{1, 2, 2, 2}, {2, 5, 2, 2}, {2, 3, 0, 2}, {2, 3, 65536, 65536}};
  for (const auto &c : cases) {
    EXPECT_EQ(IemConvertPlane(c[0], c[1], 0, in, c[2], c[3], out), 1u);
    EXPECT_EQ(guest.call("IemConvertPlane", {c[0], c[1], 0, guestIn, c[2], c[3], guestOut}), 1u);
  }
}

TEST(IemGuestEntries, LabelEquivalenceGivesEqualClasses) {
  std::mt19937 random(77);
  std::vector<std::int32_t> pairs;
  std::int32_t labels = 5;
  for (int i = 0; i < 400; ++i) {
    if (random() % 4 == 0) {
      // The pair (-1, 0) adds a label instead of merging two, so the range for later draws grows
      // by one here as well.
      pairs.insert(pairs.end(), {-1, 0});
      ++labels;
    } else {
      // Drawing below the current label count keeps both labels valid at this point of the replay;
      // the same label may be drawn twice.
      pairs.push_back(static_cast<std::int32_t>(random() % labels));
      pairs.push_back(static_cast<std::int32_t>(random() % labels));
    }
  }
  const auto pairCount = static_cast<std::uint32_t>(pairs.size() / 2);
  // The output holds one word per pair, then a single count, then one word per label. With 400
  // pairs of which 100 add a label, labels ends at 105 and the output takes 400 + 1 + 105 = 506
  // words.
  const std::size_t outWords = pairCount + 1 + static_cast<std::size_t>(labels);
  std::vector<std::int32_t> host(outWords);
  // The entry returns the final number of labels, merged or not, which must match the count kept
  // while the pairs were drawn.
  ASSERT_EQ(IemEquivListReplay(5, pairs.data(), pairCount, host.data()), static_cast<std::uint32_t>(labels));

  ImaGuestSession guest;
  const std::uint32_t guestPairs = guest.put(pairs.data(), pairs.size() * 4);
  const std::uint32_t guestOut = guest.reserve(static_cast<std::uint32_t>(outWords * 4));
  ASSERT_EQ(guest.call("IemEquivListReplay", {5, guestPairs, pairCount, guestOut}),
            static_cast<std::uint32_t>(labels));
  std::vector<std::int32_t> emulated(outWords);
  const std::vector<std::uint8_t> bytes = guest.bytes(guestOut, outWords * 4);
  std::memcpy(emulated.data(), bytes.data(), bytes.size());
  EXPECT_EQ(emulated, host);
  // The word after the per-pair results is the number of classes; being below the label count, it
  // rules out both builds agreeing merely because nothing was merged.
  EXPECT_LT(host[pairCount], labels);  // some merges joined classes

  // With five starting labels only 0 to 4 exist, so 9 is refused and the all-ones value comes back
  // in place of a label count.
  const std::int32_t bad[] = {0, 9};
  EXPECT_EQ(IemEquivListReplay(5, bad, 1, host.data()), 0xFFFFFFFFu);
  EXPECT_EQ(guest.call("IemEquivListReplay", {5, guest.put(bad, sizeof bad), 1, guestOut}), 0xFFFFFFFFu);
}

}  // namespace iem_guest_entries_test
