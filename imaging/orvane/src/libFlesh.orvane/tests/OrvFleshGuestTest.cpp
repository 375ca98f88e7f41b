// The flesh analysis comes out the same, bit for bit, in the emulated DLL
// as in the host build: run through the DLL's entry on an object laid out
// the way the flesh stage lays it out, with the test DLL's plain skin
// detector or the library's own detection, and through the library DLL
// itself.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "FleshGuestRun.h"
#include "SkinFrame.h"
#include "flesh_stage.h"

namespace orv_flesh_guest_test {

using flesh_frame::Frame;
using flesh_guest_run::Case;
using flesh_guest_run::GuestFlesh;
using flesh_guest_run::Outcome;
using flesh_guest_run::mixedFrame;
using flesh_guest_run::onHost;
using ima_guest_testing::ImaGuestSession;

// The text with the times of its nested errors left out: the two builds
// make them at different moments.
std::string untimed(const std::string &text) {
  static const std::regex time(R"(\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4})");
  return std::regex_replace(text, time, "<time>");
}

void expectSame(const Outcome &host, const Outcome &guest, const char *what) {
  EXPECT_EQ(guest.returned, 1u) << what << ": the entry returns its cell";
  EXPECT_EQ(guest.sceneCount, GuestFlesh::kSceneCount) << what << ": the scene's count is back";
  EXPECT_EQ(guest.code, host.code) << what;
  EXPECT_EQ(guest.component, host.component) << what;
  EXPECT_EQ(untimed(guest.message), untimed(host.message)) << what;
  EXPECT_EQ(guest.shiftCopy, host.shiftCopy) << what;
  ASSERT_EQ(guest.model.size(), host.model.size()) << what;
  for (std::size_t i = 0; i < host.model.size(); ++i)
    if (guest.model[i] != host.model[i]) {
      ADD_FAILURE() << what << ": the models differ first at byte " << i;
      break;
    }
}

TEST(OrvFleshGuest, AnalysesOfOneFrame) {
  const auto plain = [](FleshParams &) {};
  const std::vector<Case> cases = {
      {"small image, clipped window", 64, 96, [](FleshParams &p) { p.useSmallAnalysisImage = true; p.clipAmount = 0.3; },
       {0, 0, 0}, 0.0f, true, true, 150, 128},
      {"a balance pushing samples out of range", 48, 64, [](FleshParams &p) { p.clipAmount = 0.2; },
       {300, -250, 4200}, 0.0f, true, true, 150, 128},
      {"the balance on the measurement only", 48, 64, plain, {-40, 10, 60}, 0.0f, false, true, 100, 128},
      {"three-channel mean by 1.732, darken only", 40, 40,
       [](FleshParams &p) { p.tSpace = true; p.darkenOnly = true; p.fleshNeutralAim = 900; }, {0, 0, 0}, 0.0f, true,
       true, 150, 128},
      {"exposure below the limit", 40, 40, [](FleshParams &p) { p.exposureLimit = 0.5; }, {0, 0, 0}, 0.25f, true,
       true, 150, 128},
      {"nothing above the threshold", 40, 40, plain, {0, 0, 0}, 0.0f, true, true, 150, 255},
      {"no skin", 40, 40, plain, {0, 0, 0}, 0.0f, true, true, 5000, 128},
      {"a missing 3-D table", 40, 40, [](FleshParams &p) { std::strcpy(p.threeDLutKey, "none.3dlut"); }, {0, 0, 0},
       0.0f, true, true, 150, 128},
      {"no weight map at axialProb 1", 40, 40, [](FleshParams &p) { p.axialProb = 1.0; }, {0, 0, 0}, 0.0f, true,
       true, 150, 128},
      {"the library's detection", 40, 40, flesh_frame::skinAxes, {0, 0, 0}, 0.0f, true, false, 150, 128,
       skin_frame::peakedTables()},
  };
  GuestFlesh guest(KORVEL_FLESH_BATTERY_TEST_DLL);
  for (const Case &c : cases) {
    Frame frame = mixedFrame(c.rows, c.cols);
    const Outcome host = onHost(c, frame);
    expectSame(host, guest.run(c, frame, true), c.what);
  }
  // The cases find flesh, shift it and refuse as meant.
  Frame frame = mixedFrame(64, 96);
  const Outcome found = onHost(cases[0], frame);
  EXPECT_EQ(found.code, 0u) << found.message;
  double percentFlesh = 0;
  std::memcpy(&percentFlesh, found.model.data() + 24752 + 16, 8);
  EXPECT_GT(percentFlesh, 0.3);
}

// The library's own detection on one small skin frame in the plain mode
// the flesh stage runs, through the library DLL and the test DLL.
TEST(OrvFleshGuest, TheLibrarysDetection) {
  const Case plainMode{"the plain mode", 48, 64, flesh_frame::skinAxes, {4, -2, 6}, 0.0f, true, false, 0, 0,
                       skin_frame::peakedTables()};
  Frame frame = flesh_frame::interleaved(48, 64, skin_frame::frame(48, 64, 7));
  const Outcome host = onHost(plainMode, frame);
  ASSERT_EQ(host.code, 0u) << host.message;
  double percentFlesh = 0;
  std::memcpy(&percentFlesh, host.model.data() + 24752 + 16, 8);
  EXPECT_GT(percentFlesh, 0.05) << "the detection finds the skin";
  expectSame(host, GuestFlesh(KORVEL_IMAU_TEST_DLL).run(plainMode, frame, false), "library DLL");
  expectSame(host, GuestFlesh(KORVEL_FLESH_BATTERY_TEST_DLL).run(plainMode, frame, true), "test DLL");
}

// The advanced mode: the library's detection with every region judged by
// the shipped belief network. Reading a network takes the DLL's stream
// reader, which needs the runtime's start-up; the test DLL is loaded as
// the flesh stage loads it, which runs the start-up.
TEST(OrvFleshGuest, TheAdvancedMode) {
  const char *const key = "flesh-skinRegion.bn";
  std::ifstream file(std::filesystem::path(KORVEL_ORVANE_PARAMETERS) / "flesh/FleshDPI" / key);
  const std::string network((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(network.empty());
  const auto advanced = [key](FleshParams &p) {
    flesh_frame::skinAxes(p);
    p.useAdvanced = 1;
    std::strcpy(p.bayesianNetKey, key);
  };
  const Case advancedMode{"the advanced mode", 48, 64, advanced, {4, -2, 6}, 0.0f, true, false, 0, 0,
                          skin_frame::peakedTables()};
  Frame frame = flesh_frame::interleaved(48, 64, skin_frame::frame(48, 64, 7));

  ASSERT_EQ(FleshBatteryRegisterNetwork(key, network.c_str()), 0);
  const Outcome host = onHost(advancedMode, frame);
  ASSERT_EQ(host.code, 0u) << host.message;
  double percentFlesh = 0;
  std::memcpy(&percentFlesh, host.model.data() + 24752 + 16, 8);
  EXPECT_GT(percentFlesh, 0.05) << "the network judges the skin region flesh";

  korvel::FleshLibraryPoints points;
  GuestFlesh guest(korvel::flesh_library_session(KORVEL_FLESH_BATTERY_TEST_DLL, &korvel::flesh_library_points, points));
  ImaGuestSession &dll = guest.session();
  ASSERT_EQ(dll.call("FleshBatteryRegisterNetwork", {dll.putText(key), dll.putText(network)}), 0u);
  expectSame(host, guest.run(advancedMode, frame, true), "advanced mode");
}

}  // namespace orv_flesh_guest_test
