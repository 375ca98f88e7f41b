// The flesh stage on our imaging library with the shipped flesh folder: the
// points the library publishes, a load that runs the library's own start-up,
// frames shifted exactly as the host build of the analysis shifts them, and
// the imports that the stage's path through the library reaches.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "failure_text.h"
#include "flesh_host_twin.h"
#include "flesh_session.h"
#include "flesh_stage.h"
#include "flesh_test_frame.h"

namespace korvel {
namespace flesh_library_test {

namespace fs = std::filesystem;
using testing::failure_text;
using testing::flesh_frame;

const fs::path kFleshFolder = fs::path(KORVEL_SHIPPED_ORVANE) / "flesh";
constexpr std::size_t kRows = 128, kColumns = 192;

class FleshOnTheLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { stage = oem_flesh_load(KORVEL_IMAU_TEST_DLL, kFleshFolder, kRows * kColumns); }
  static void TearDownTestSuite() { stage.reset(); }
  static FleshSessionData &data() { return stage->session->data<FleshSessionData>(); }

  static FleshStage stage;
};
FleshStage FleshOnTheLibrary::stage;

TEST_F(FleshOnTheLibrary, TheLibraryPublishesWhereItsCodeIs) {
  const std::unique_ptr<EmuSession> session =
      emu_context_new(KORVEL_IMAU_TEST_DLL, nullptr, [](EmuSession &, std::uint32_t) {});
  const FleshLibraryPoints points = flesh_library_points(*session);
  EXPECT_EQ(points.analyze, emu_export_address(*session, "OrvFleshCapabilityImplAnalyze"));
  EXPECT_EQ(stage->analyze, points.analyze);
  EXPECT_NE(points.message_method, 0u);
  EXPECT_NE(points.message_method, points.analyze);
}

// The load runs the library's own start-up, its runtime's initialisation
// first: that sets up the runtime's locks before any constructor, which
// running the constructor list alone never does.
TEST(FleshLibraryLoad, TheLoadRunsTheLibrarysOwnStartUp) {
  FleshStage stage = oem_flesh_load(KORVEL_IMAU_TEST_DLL, kFleshFolder, 64 * 64);
  const auto &calls = stage->session->data<FleshSessionData>().import_calls;
  for (const char *name : {"InitializeCriticalSection", "malloc", "strcmp"})
    EXPECT_TRUE(calls.count(name)) << name;
}

TEST_F(FleshOnTheLibrary, FramesAreShiftedAsTheHostBuildShiftsThem) {
  struct Case {
    const char *what;
    Array3<std::uint16_t> frame;
    PackedBalance offsets;
  };
  const Case cases[] = {
      {"skin", flesh_frame(kRows, kColumns, true), {0, 0, 0}},
      {"skin with a balance", flesh_frame(kRows, kColumns, true), {-60, 25, 90}},
      {"no skin", flesh_frame(kRows, kColumns, false), {0, 0, 0}},
      {"a smaller frame", flesh_frame(64, 96, true), {10, 10, 10}},
  };
  testing::FleshHostTwin twin(kFleshFolder);
  for (const Case &c : cases) {
    const FleshResult guest = flesh_stage_analyze(*stage, c.frame.view(), c.offsets);
    std::string error;
    const FleshResult host = twin.analyze(c.frame, c.offsets, error);
    EXPECT_EQ(error, "") << c.what;
    EXPECT_EQ(guest.mean, host.mean) << c.what;
    EXPECT_EQ(guest.weight, host.weight) << c.what;
    EXPECT_EQ(guest.fraction, host.fraction) << c.what;
    EXPECT_EQ(guest.shift, host.shift) << c.what;
  }
  // The skin is found and, being far from the aim, shifts the frame; a
  // frame without skin is left alone.
  const Array3<std::uint16_t> skin = flesh_frame(kRows, kColumns, true);
  const std::array<std::int16_t, 3> shift = oem_flesh_analyze(*stage, skin, {0, 0, 0});
  EXPECT_NE(shift[0], 0);
  EXPECT_EQ(shift[1], shift[0]);
  EXPECT_EQ(shift[2], shift[0]);
  EXPECT_EQ(oem_flesh_analyze(*stage, flesh_frame(kRows, kColumns, false), {0, 0, 0}),
            (std::array<std::int16_t, 3>{0, 0, 0}));
}

// Makes the detection throw inside the analysis of one frame: without its
// probability tables it refuses to work. Answers the frame's failure.
std::string frame_without_tables(FleshContext &stage) {
  EmuSession &session = *stage.session;
  const std::uint32_t tables = stage.object + kFleshParamsOffset + 56;
  const std::uint32_t kept = emu_read_u32(session, tables);
  emu_write_u32(session, tables, 0);
  const std::string failure =
      failure_text([&] { oem_flesh_analyze(stage, flesh_frame(kRows, kColumns, true), {0, 0, 0}); });
  emu_write_u32(session, tables, kept);
  return failure;
}

// An exception inside the analysis is caught there and comes back as its
// error object; the stage goes on with the next frame.
TEST_F(FleshOnTheLibrary, AnExceptionInsideTheAnalysisBecomesItsError) {
  const std::string failure = frame_without_tables(*stage);
  EXPECT_EQ(failure.rfind("flesh analysis returned error object 0x", 0), 0u) << failure;
  EXPECT_NE(oem_flesh_analyze(*stage, flesh_frame(kRows, kColumns, true), {0, 0, 0})[0], 0);
}

// Every import that a load and frames with skin, without skin and with an
// exception reach is answered (an unanswered one fails its call): these are
// the ones the library's start-up and its flesh path need, for whoever
// changes either.
TEST(FleshLibraryImports, TheFleshPathReachesOnlyAnsweredImports) {
  FleshStage stage = oem_flesh_load(KORVEL_IMAU_TEST_DLL, kFleshFolder, kRows * kColumns);
  const auto &data = stage->session->data<FleshSessionData>();
  oem_flesh_analyze(*stage, flesh_frame(kRows, kColumns, true), {5, 5, 5});
  oem_flesh_analyze(*stage, flesh_frame(kRows, kColumns, false), {0, 0, 0});
  frame_without_tables(*stage);
  std::set<std::string> reached;
  for (const auto &[name, calls] : data.import_calls) reached.insert(name);
  const std::set<std::string> expected = {
      // The runtime's memory and text functions (the shared answers).
      "calloc", "free", "malloc", "memcpy", "memmove", "memset", "realloc", "strcmp", "strlen",
      // The runtime's start-up, its locks and its exception unwinding.
      "CreateSemaphoreW", "EnterCriticalSection", "GetLastError", "GetModuleHandleA", "InitializeCriticalSection",
      "LeaveCriticalSection", "SetLastError", "TlsAlloc", "TlsGetValue", "TlsSetValue", "_ctime64", "_lock",
      "_time64", "_unlock"};
  EXPECT_EQ(reached, expected);
}

TEST(FleshLibraryPoints, ALibraryWithoutThemIsRefused) {
  // The stand-in of the stage's own suite exports no analysis by that name.
  const std::unique_ptr<EmuSession> session =
      emu_context_new(KORVEL_FLESH_STAGE_GUEST_DLL, nullptr, [](EmuSession &, std::uint32_t) {});
  EXPECT_EQ(failure_text([&] { flesh_library_points(*session); }),
            std::string(KORVEL_FLESH_STAGE_GUEST_DLL) + ": no export named OrvFleshCapabilityImplAnalyze");
}

}  // namespace flesh_library_test
}  // namespace korvel
