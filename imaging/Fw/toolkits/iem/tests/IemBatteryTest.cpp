// The analysis planes' battery gives the same bytes in the host build and
// in the emulated test-only DLL of the same objects: every conversion pair
// under both rules, every operator, integer tables, convolutions, a 3-D
// table, a labelling, look-up tables, replication, interpolation (in the
// round-down mode), block aggregation (in extended precision), padding,
// image halving, histograms and percentiles, maxima, channel matrices and
// inverses, reorientation and raster copies, on seeded planes with NaNs,
// infinities and extremes; the flesh analysis's reduction and pad; and
// label equivalence on random merge sequences.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "IemBattery.h"
#include "IemBatteryEntries.h"
#include "ImaGuestSession.h"
#include "emu_crt.h"
#include "ima_session.h"

namespace iem_battery_test {

using ima_guest_testing::ImaGuestSession;

std::uint32_t wordAt(const std::vector<std::uint8_t> &bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                    static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// "section <n>, byte <k>" of the first difference, or empty.
std::string firstDifference(const std::vector<std::uint8_t> &host, const std::vector<std::uint8_t> &guest) {
  if (host == guest) return "";
  for (std::size_t at = 0; at + 8 <= host.size();) {
    const std::size_t length = wordAt(host, at + 4), end = at + 8 + length;
    for (std::size_t i = at; i < end; ++i)
      if (i >= guest.size() || guest[i] != host[i])
        return "section " + std::to_string(wordAt(host, at)) + ", byte " + std::to_string(i - at - 8);
    at = end;
  }
  return "sizes " + std::to_string(host.size()) + " and " + std::to_string(guest.size());
}

TEST(IemBattery, HostAndEmulatedDllGiveEqualBytes) {
  ImaGuestSession guest(KORVEL_IEM_BATTERY_TEST_DLL);
  for (const std::uint32_t seed : {1u, 20261217u}) {
    const std::vector<std::uint8_t> host = iemRunBattery(seed);
    ASSERT_GT(host.size(), 50000u);
    EXPECT_EQ(wordAt(host, 0), static_cast<std::uint32_t>(IemBatterySection::kInputs));
    const auto capacity = static_cast<std::uint32_t>(host.size());
    const std::uint32_t out = guest.reserve(capacity);
    ASSERT_EQ(guest.call("IemBatteryRun", {seed, out, capacity}), capacity);
    EXPECT_EQ(firstDifference(host, guest.bytes(out, capacity)), "") << "seed " << seed;
  }
  // The exported entry and the driver agree, and a short buffer is left
  // alone.
  std::vector<std::uint8_t> small(16, 0xA5);
  EXPECT_EQ(IemBatteryRun(1, small.data(), 16), static_cast<std::uint32_t>(iemRunBattery(1).size()));
  EXPECT_EQ(small, std::vector<std::uint8_t>(16, 0xA5));
}

// A session of the battery DLL, started as it is loaded, which records
// every import that a call reaches.
class StartedBattery {
 public:
  StartedBattery()
      : session_(korvel::ima_session_open(KORVEL_IEM_BATTERY_TEST_DLL, "battery",
                                          {[this](const std::string &name) { reached.insert(name); }, {}})) {}

  std::uint32_t call(const std::string &entry, std::initializer_list<std::uint32_t> args = {}) {
    return korvel::emu_call(*session_, korvel::emu_export_address(*session_, entry), args);
  }
  korvel::EmuSession &session() { return *session_; }

  std::set<std::string> reached;

 private:
  std::unique_ptr<korvel::EmuSession> session_;
};

TEST(IemBattery, ErrorsGiveEqualTextsInASessionThatRanTheStartUp) {
  const std::vector<std::uint8_t> host = iemRunErrorBattery();
  EXPECT_NE(std::string(host.begin(), host.end()).find("  User text: Convolution kernel is too large (5x5) for plane (3x4)\n"),
            std::string::npos);
  EXPECT_EQ(std::string(host.begin(), host.end()).find("no error"), std::string::npos);
  StartedBattery guest;
  const auto capacity = static_cast<std::uint32_t>(host.size());
  const std::uint32_t out = korvel::emu_heap_alloc(guest.session(), capacity);
  ASSERT_EQ(guest.call("IemBatteryErrors", {out, capacity}), capacity);
  EXPECT_EQ(firstDifference(host, korvel::emu_read_bytes(guest.session(), out, capacity)), "");
  // Start-up and the errors reach these imports, what a session that runs
  // the toolkit with its exceptions must answer; the engine's fallback error
  // is made at load, with its message's time and lock.
  EXPECT_EQ(guest.reached,
            (std::set<std::string>{"CreateSemaphoreW", "EnterCriticalSection", "GetLastError", "GetModuleHandleA",
                                   "InitializeCriticalSection", "LeaveCriticalSection", "SetLastError", "TlsAlloc",
                                   "TlsGetValue", "TlsSetValue", "_ctime64", "_lock", "_time64", "_unlock",
                                   "calloc", "free", "malloc", "memcpy", "memmove", "memset", "realloc", "strcmp",
                                   "strlen"}));
}

// The imports that the battery's paths reach: what a session that runs the
// analysis planes must answer.
TEST(IemBattery, ReachesOnlyTheseImports) {
  std::set<std::string> reached;
  const auto session = korvel::ima_session_open(KORVEL_IEM_BATTERY_TEST_DLL, "battery",
                                                {[&](const std::string &name) { reached.insert(name); }, {}});
  reached.clear();  // the start-up's own
  const std::uint32_t size = static_cast<std::uint32_t>(iemRunBattery(3).size());
  const std::uint32_t out = korvel::emu_heap_alloc(*session, size);
  ASSERT_EQ(korvel::emu_call(*session, korvel::emu_export_address(*session, "IemBatteryRun"), {3u, out, size}), size);
  EXPECT_EQ(reached, (std::set<std::string>{"free", "malloc", "memcpy", "memmove", "memset"}));
}

// The flesh analysis's image reduction and centred edge pad, at a size
// whose halving drops a row and a column.
TEST(IemBattery, FleshStepsGiveEqualChecksums) {
  ImaGuestSession guest(KORVEL_IEM_BATTERY_TEST_DLL);
  for (const std::uint32_t step : {0u, 1u}) {
    const std::uint32_t host = iemRunFleshStep(step, 37, 53);
    EXPECT_EQ(guest.call("IemBatteryFleshStep", {step, 37u, 53u}), host) << "step " << step;
  }
  EXPECT_NE(iemRunFleshStep(0, 37, 53), iemRunFleshStep(1, 37, 53));
}

// The emulated processor honours the round-down mode: the ramp 0 .. 1
// sampled at sevenths gives values between 0 and 1 none of which is a
// single; each stored value lies at or below the nearest single of the
// same sample, and strictly below where the nearest single lies above.
TEST(IemBattery, EmulatedInterpolationNarrowsTowardMinusInfinity) {
  ImaGuestSession guest(KORVEL_IEM_BATTERY_TEST_DLL);
  constexpr std::uint32_t cols = 7;
  const std::uint32_t out = guest.reserve(cols * 4);
  ASSERT_EQ(guest.call("IemBatteryInterpolateRamp", {cols, out}), cols);
  std::vector<float> emulated(cols), host(cols);
  const std::vector<std::uint8_t> bytes = guest.bytes(out, cols * 4);
  std::memcpy(emulated.data(), bytes.data(), bytes.size());
  ASSERT_EQ(IemBatteryInterpolateRamp(cols, host.data()), cols);
  EXPECT_EQ(emulated, host);
  int below = 0;
  for (std::uint32_t s = 0; s < cols; ++s) {
    const double sample = std::min(std::max(s * (2.0 / cols) - 0.5, 0.0), 1.0);
    const float nearest = static_cast<float>(sample);
    EXPECT_LE(emulated[s], nearest) << s;
    below += emulated[s] < nearest;
  }
  EXPECT_GE(below, 2);
  EXPECT_EQ(guest.call("IemBatteryInterpolateRamp", {1u, out}), 0u);
}

TEST(IemBattery, SeedsChangeTheInputs) {
  const std::vector<std::uint8_t> first = iemRunBattery(1), second = iemRunBattery(2);
  EXPECT_EQ(first.size(), second.size());
  EXPECT_NE(first, second);
}

TEST(IemBattery, LabelEquivalenceGivesEqualClasses) {
  std::mt19937 random(77);
  std::vector<std::int32_t> pairs;
  std::int32_t labels = 5;
  for (int i = 0; i < 400; ++i) {
    if (random() % 4 == 0) {
      pairs.insert(pairs.end(), {-1, 0});
      ++labels;
    } else {
      pairs.push_back(static_cast<std::int32_t>(random() % labels));
      pairs.push_back(static_cast<std::int32_t>(random() % labels));
    }
  }
  const auto pairCount = static_cast<std::uint32_t>(pairs.size() / 2);
  const std::size_t outWords = pairCount + 1 + static_cast<std::size_t>(labels);
  std::vector<std::int32_t> host(outWords);
  ASSERT_EQ(IemEquivListReplay(5, pairs.data(), pairCount, host.data()), static_cast<std::uint32_t>(labels));

  ImaGuestSession guest(KORVEL_IEM_BATTERY_TEST_DLL);
  const std::uint32_t guestPairs = guest.put(pairs.data(), pairs.size() * 4);
  const std::uint32_t guestOut = guest.reserve(static_cast<std::uint32_t>(outWords * 4));
  ASSERT_EQ(guest.call("IemEquivListReplay", {5, guestPairs, pairCount, guestOut}),
            static_cast<std::uint32_t>(labels));
  std::vector<std::int32_t> emulated(outWords);
  const std::vector<std::uint8_t> bytes = guest.bytes(guestOut, outWords * 4);
  std::memcpy(emulated.data(), bytes.data(), bytes.size());
  EXPECT_EQ(emulated, host);
  EXPECT_LT(host[pairCount], labels);  // some merges joined classes

  const std::int32_t bad[] = {0, 9};
  EXPECT_EQ(IemEquivListReplay(5, bad, 1, host.data()), 0xFFFFFFFFu);
  EXPECT_EQ(guest.call("IemEquivListReplay", {5, guest.put(bad, sizeof bad), 1, guestOut}), 0xFFFFFFFFu);
}

}  // namespace iem_battery_test
