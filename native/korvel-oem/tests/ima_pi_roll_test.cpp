// A colour-negative roll through the interface's roll exports, emulated
// DLL beside the host build over installations alike: every return code,
// the rendered planes bit for bit, the log and the files written.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PIExports.h"
#include "ima_session.h"
#include "pi_engine_install.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kWidth = 240, kHeight = 160, kRollId = 3, kColourNegative = 1;
// The film: its minimum densities, product and generation.
constexpr std::int32_t kDmin[3] = {300, 600, 900};
constexpr std::int32_t kProductCode = 6, kGenCode = 0;

std::string log_of(const fs::path &base) {
  std::ifstream stream(base / "Logs" / "KorvelErrorLogPI.txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), {});
}

// A negative-like frame: an orange-masked wedge with a darker square, red
// highest, blue lowest, values within 0 to 4095.
std::vector<std::int16_t> negative() {
  std::vector<std::int16_t> planes(static_cast<std::size_t>(kWidth) * kHeight * 3);
  const std::size_t plane = static_cast<std::size_t>(kWidth) * kHeight;
  for (std::int32_t y = 0; y < kHeight; ++y)
    for (std::int32_t x = 0; x < kWidth; ++x) {
      const bool square = x > 60 && x < 120 && y > 40 && y < 100;
      const int level = 800 + 2000 * x / kWidth + 300 * y / kHeight - (square ? 500 : 0);
      const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
      planes[at] = static_cast<std::int16_t>(level + 900);
      planes[plane + at] = static_cast<std::int16_t>(level + 300);
      planes[2 * plane + at] = static_cast<std::int16_t>(level);
    }
  return planes;
}

struct RollRun {
  std::vector<std::int32_t> codes;
  std::vector<std::int16_t> out;
  std::string log;
};

RollRun host_roll(const fs::path &base) {
  const std::string folder = base.string();
  const std::u16string wide(folder.begin(), folder.end());
  RollRun run;
  std::vector<std::int16_t> in = negative();
  run.out.assign(in.size(), -1);
  PIPlanarImage record{};
  record.inPlanes = in.data();
  record.outPlanes = run.out.data();
  record.width = kWidth;
  record.height = kHeight;
  record.rollType = kColourNegative;
  record.dmin[0] = kDmin[0];
  record.dmin[1] = kDmin[1];
  record.dmin[2] = kDmin[2];
  record.productCode = kProductCode;
  record.genCode = kGenCode;
  run.codes = {PIBegin(wide.c_str(), 0, 0, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr),
               PIOrvaneStartNewRoll(kRollId, kColourNegative),
               PIOrvaneAddScene(kRollId, 1, &record),
               PIOrvaneEndRoll(kRollId, kColourNegative),
               PIOrvaneAnalyzeRoll(kRollId),
               PIOrvaneColorSceneBalancePlanar(kRollId, 1, &record),
               PIOrvaneDeleteRoll(kRollId),
               PIEnd()};
  run.log = log_of(base);
  return run;
}

RollRun guest_roll(const fs::path &base) {
  const auto session = ima_session_open(KORVEL_IMAU_TEST_DLL, "KorvelIMAu", {{}, {}, GuestFolders({{'B', base, true}})});
  EmuSession &s = *session;
  const auto call = [&s](const char *name, std::initializer_list<std::uint32_t> words) {
    return static_cast<std::int32_t>(emu_call(s, emu_export_address(s, name), words));
  };
  const std::vector<std::int16_t> in = negative();
  const std::uint32_t bytes = static_cast<std::uint32_t>(in.size() * 2);
  std::vector<std::uint8_t> raw(bytes);
  std::memcpy(raw.data(), in.data(), bytes);
  const std::uint32_t in_planes = emu_heap_alloc(s, raw);
  const std::uint32_t out_planes = emu_heap_alloc(s, std::vector<std::uint8_t>(bytes, 0xFF));
  // The 32-bit record: planes, size, roll type at 72, minimum densities
  // at 84, product and generation codes at 96 and 100.
  std::vector<std::uint8_t> record(104, 0);
  const auto put = [&record](std::size_t at, std::uint32_t value) { std::memcpy(record.data() + at, &value, 4); };
  put(0, in_planes);
  put(4, out_planes);
  put(8, kWidth);
  put(12, kHeight);
  put(72, kColourNegative);
  for (std::size_t band = 0; band < 3; ++band) put(84 + 4 * band, static_cast<std::uint32_t>(kDmin[band]));
  put(96, kProductCode);
  put(100, kGenCode);
  const std::uint32_t guest_record = emu_heap_alloc(s, record);
  const std::uint32_t name = emu_heap_alloc(s, std::vector<std::uint8_t>{'B', 0, ':', 0, 0, 0});
  RollRun run;
  run.codes = {call("PIBegin", {name, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
               call("PIOrvaneStartNewRoll", {kRollId, kColourNegative}),
               call("PIOrvaneAddScene", {kRollId, 1, guest_record}),
               call("PIOrvaneEndRoll", {kRollId, kColourNegative}),
               call("PIOrvaneAnalyzeRoll", {kRollId}),
               call("PIOrvaneColorSceneBalancePlanar", {kRollId, 1, guest_record}),
               call("PIOrvaneDeleteRoll", {kRollId}),
               call("PIEnd", {})};
  run.out.resize(in.size());
  const std::vector<std::uint8_t> out = emu_read_bytes(s, out_planes, bytes);
  std::memcpy(run.out.data(), out.data(), bytes);
  run.log = log_of(base);
  return run;
}

TEST(PIRollGuest, AColourNegativeRollAsTheHostBuild) {
  korvel::testing::TempDir host, guest;
  pi_engine_install(host.path());
  pi_engine_install(guest.path());
  const RollRun expected = host_roll(host.path());
  ASSERT_EQ(expected.codes, (std::vector<std::int32_t>{0, 1, 1, 1, 1, 1, 1, 0})) << expected.log;
  ASSERT_NE(expected.out, negative()) << "the frame was rendered";
  const RollRun got = guest_roll(guest.path());
  EXPECT_EQ(got.codes, expected.codes) << got.log;
  EXPECT_TRUE(got.out == expected.out) << "the emulated render differs from the host build's";
  EXPECT_EQ(got.log, expected.log);
  EXPECT_EQ(pi_written_files(guest.path()), pi_written_files(host.path()));
}

}  // namespace
}  // namespace korvel
