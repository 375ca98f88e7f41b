// The interface's battery through the emulated DLL beside the host build,
// over installations alike: every entry's return codes and the bytes it
// read back (planes, records, sizes), then the log and every file written
// (saved pictures and side files), must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "pi_battery.h"
#include "temp_dir.h"

namespace korvel {
namespace {

std::vector<PiResults> run_battery(PiSide &side) {
  std::vector<PiResults> results;
  for (const PiBatteryEntry &entry : pi_battery()) entry.run(side, results.emplace_back());
  return results;
}

// The largest gap between two byte strings read as 16-bit samples.
int widest_gap(const std::vector<std::uint8_t> &a, const std::vector<std::uint8_t> &b) {
  int widest = 0;
  for (std::size_t i = 0; i + 1 < std::min(a.size(), b.size()); i += 2)
    widest = std::max(widest, std::abs(static_cast<std::int16_t>(a[i] | a[i + 1] << 8) -
                                       static_cast<std::int16_t>(b[i] | b[i + 1] << 8)));
  return widest;
}

// The count of bytes that differ, the first place and the widest gap.
std::string difference(const std::vector<std::uint8_t> &a, const std::vector<std::uint8_t> &b) {
  if (a.size() != b.size()) return std::to_string(a.size()) + " bytes against " + std::to_string(b.size());
  std::size_t count = 0, first = a.size();
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && count++ == 0) first = i;
  return std::to_string(count) + " of " + std::to_string(a.size()) + " bytes differ, the first at " +
         std::to_string(first) + "; as 16-bit samples at most " + std::to_string(widest_gap(a, b)) + " apart";
}

TEST(PIBatteryGuest, EveryEntryGivesTheHostBuildsResults) {
  korvel::testing::TempDir host_base, guest_base;
  pi_battery_install(host_base.path());
  pi_battery_install(guest_base.path());
  const std::vector<PiResults> host = run_battery(*pi_host_side(host_base.path()));
  const std::vector<PiResults> guest = run_battery(*pi_guest_side(KORVEL_IMAU_TEST_DLL, guest_base.path()));

  const std::string host_log = pi_comparable_log(host_base.path(), host_base.path().string());
  ASSERT_EQ(host.front().codes, std::vector<std::string>{"PIBegin = 0"}) << host_log;
  for (std::size_t k = 0; k < pi_battery().size(); ++k) {
    SCOPED_TRACE(pi_battery()[k].name);
    EXPECT_EQ(guest[k].codes, host[k].codes);
    for (const auto &[label, bytes] : host[k].kept) {
      const auto found = guest[k].kept.find(label);
      if (found == guest[k].kept.end()) {
        ADD_FAILURE() << label << " was not read back from the emulated library";
        continue;
      }
      EXPECT_TRUE(found->second == bytes) << label << ": " << difference(found->second, bytes);
    }
  }
  // The host build itself rendered the film and camera rolls. Archive and
  // jpegDeblock take no frame of the exports (Rim12 archive scans and 8-bit
  // pictures only), so their rolls run their refusals alone.
  const std::set<std::string> rendered = {"colour-negative roll", "colour-negative roll, premium set",
                                          "colour-negative roll, fast path", "slide roll", "camera roll",
                                          "DC-Balance roll", "DC-Enhanced roll", "DC-Fastray roll"};
  for (std::size_t k = 0; k < pi_battery().size(); ++k)
    if (rendered.count(pi_battery()[k].name)) {
      EXPECT_NE(std::find(host[k].codes.begin(), host[k].codes.end(), "balance = 1"), host[k].codes.end())
          << pi_battery()[k].name << ": " << ::testing::PrintToString(host[k].codes) << "\n" << host_log;
    }
  EXPECT_EQ(pi_comparable_log(guest_base.path(), "B:"), host_log);
  const auto host_files = pi_comparable_files(host_base.path());
  const auto guest_files = pi_comparable_files(guest_base.path());
  for (const auto &[name, bytes] : host_files) {
    const auto found = guest_files.find(name);
    if (found == guest_files.end()) {
      ADD_FAILURE() << name << " was not written by the emulated library";
      continue;
    }
    EXPECT_TRUE(found->second == bytes) << name << " differs";
  }
  for (const auto &[name, bytes] : guest_files)
    EXPECT_TRUE(host_files.count(name)) << name << " was written by the emulated library alone";
}

}  // namespace
}  // namespace korvel
