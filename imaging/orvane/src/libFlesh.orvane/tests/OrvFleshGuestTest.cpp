// The flesh analysis comes out the same, bit for bit, in the emulated DLL
// as in the host build: run through the DLL's entry on an object laid out
// the way the flesh stage lays it out, with the test DLL's plain skin
// detector, and through the DLL itself, which has no detector built in.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <regex>
#include <string>
#include <vector>

#include "FleshBatteryEntries.h"
#include "FleshFrame.h"
#include "ImaGuestSession.h"
#include "OrvFleshDPI.h"
#include "ima_layout.h"
#include "orvNoError.h"

#include <unicorn/unicorn.h>

namespace orv_flesh_guest_test {

using flesh_frame::Frame;
using ima_guest_testing::ImaGuestSession;

// What the stage builds: a block larger than the object, the scene of its
// own with a count that never runs out, and the image record of 64 bytes.
constexpr std::uint32_t kStageBlock = 25088;
constexpr std::uint32_t kImageRecord = 64;

struct Outcome {
  std::vector<std::uint8_t> model;
  std::vector<std::uint8_t> shiftCopy;
  std::uint32_t code = 0;
  std::string component;
  std::string message;
};

struct Case {
  const char *what;
  std::int32_t rows, cols;
  std::function<void(FleshParams &)> settings;
  std::vector<std::int16_t> shifts;
  float exposure;
  bool clipDetection;
  bool detector;
  std::int32_t margin, threshold;
};

// A frame with skin and other pixels mixed by a fixed sequence, some
// samples near the ends of the 12-bit range.
Frame mixedFrame(std::int32_t rows, std::int32_t cols) {
  Frame frame(rows, cols, 0, 0, 0);
  std::uint32_t state = 12345;
  const auto next = [&] {
    state = state * 1103515245u + 12345u;
    return static_cast<std::int32_t>((state >> 8) % 4096);
  };
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) {
      const std::int32_t g = next();
      const bool skin = (r * 7 + c * 3) % 5 < 3;
      const std::int32_t red = skin ? (g + 300 > 4095 ? 4095 : g + 300) : g;
      const std::int32_t blue = skin ? (g < 150 ? 0 : g - 150) : next();
      frame.set(r, c, static_cast<std::int16_t>(red), static_cast<std::int16_t>(g), static_cast<std::int16_t>(blue));
    }
  return frame;
}

std::vector<std::uint8_t> modelImage(const FleshModel &model) {
  OrvFleshDPI dpi;
  dpi.model = model;
  std::vector<std::uint8_t> bytes(OrvFleshDPI::kByteSize);
  EXPECT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  return bytes;
}

Outcome onHost(const Case &c, Frame &frame) {
  FleshBatteryInstallSkinSeam(c.detector ? 1 : 0, c.margin, c.threshold);
  OrvFleshCapabilityImpl flesh{OrvScenePtr()};
  flesh.model = FleshModel();
  flesh_frame::plainSettings(flesh.model.params);
  c.settings(flesh.model.params);
  OrvImageData record = frame.record();
  // The cell is raw memory, as the stage's is.
  alignas(OrvErrorPtr) unsigned char cell[sizeof(OrvErrorPtr)];
  OrvFleshCapabilityImplAnalyze(&flesh, cell, nullptr, &record, &record, c.shifts.data(), c.exposure,
                                c.clipDetection ? 0x101u : 0x100u, 0x100u);
  OrvErrorPtr &status = *reinterpret_cast<OrvErrorPtr *>(cell);
  Outcome outcome;
  outcome.model = modelImage(flesh.model);
  outcome.shiftCopy.resize(6);
  std::memcpy(outcome.shiftCopy.data(), flesh.fleshShift, 6);
  if (status != orvNoError) {
    outcome.code = status->code;
    outcome.component = status->component;
    outcome.message = status->message;
  }
  status.~OrvErrorPtr();
  FleshBatteryInstallSkinSeam(0, 0, 0);
  return outcome;
}

class GuestFlesh {
 public:
  explicit GuestFlesh(const std::filesystem::path &library)
      : guest(library), layout(korvel::ImaLayout::read(guest.session())) {}

  Outcome run(const Case &c, Frame &frame, bool battery) {
    if (battery) guest.call("FleshBatteryInstallSkinSeam", {c.detector ? 1u : 0u, static_cast<std::uint32_t>(c.margin),
                                                            static_cast<std::uint32_t>(c.threshold)});
    FleshModel model;
    flesh_frame::plainSettings(model.params);
    c.settings(model.params);
    const std::uint32_t modelOffset = layout.at("OrvFleshCapabilityImpl.model");
    std::vector<std::uint8_t> block(kStageBlock, 0);
    const std::vector<std::uint8_t> image = modelImage(model);
    std::memcpy(block.data() + modelOffset, image.data(), image.size());
    const std::uint32_t object = guest.put(block.data(), block.size());

    // A scene of the stage's own: count 1,000,000, a zeroed body.
    std::vector<std::uint8_t> body(layout.at("OrvSceneImpl.size"), 0);
    const std::uint32_t bodyAddress = guest.put(body.data(), body.size());
    std::vector<std::uint8_t> sceneBlock(layout.at("OrvScene.body") + 4, 0);
    const std::uint32_t count = 1000000;
    std::memcpy(sceneBlock.data() + layout.at("OrvObject.count"), &count, 4);
    std::memcpy(sceneBlock.data() + layout.at("OrvScene.body"), &bodyAddress, 4);
    const std::uint32_t scene = guest.put(sceneBlock.data(), sceneBlock.size());

    const std::uint32_t samples = guest.put(frame.samples.data(), frame.samples.size() * 2);
    std::vector<std::uint8_t> record(kImageRecord, 0);
    const std::int32_t fields[] = {frame.cols, frame.rows, 3};
    std::memcpy(record.data() + 12, fields, sizeof fields);
    std::memcpy(record.data() + 32, &samples, 4);
    const std::uint32_t recordAddress = guest.put(record.data(), record.size());
    const std::uint32_t shifts = guest.put(c.shifts.data(), 6);
    const std::uint32_t cell = guest.put(std::vector<std::uint8_t>{0xEE, 0xEE, 0xEE, 0xEE}.data(), 4);
    std::uint32_t exposure;
    std::memcpy(&exposure, &c.exposure, 4);

    korvel::emu_write_reg(guest.session(), UC_X86_REG_ECX, object);
    const std::uint32_t returned =
        guest.call("OrvFleshCapabilityImplAnalyze", {cell, scene, recordAddress, recordAddress, shifts, exposure,
                                                     c.clipDetection ? 0x101u : 0x100u, 0x100u});
    EXPECT_EQ(returned, cell) << c.what;
    EXPECT_EQ(guest.word(scene + layout.at("OrvObject.count")), count) << c.what << ": the scene's count is back";

    Outcome outcome;
    outcome.model = guest.bytes(object + modelOffset, OrvFleshDPI::kByteSize);
    // Pointers are no part of the comparison, as the host image has none.
    for (std::uint32_t offset : {56u, 60u, 64u, 100u, 24752u + 56u})
      std::memset(outcome.model.data() + offset, 0, 4);
    outcome.shiftCopy = guest.bytes(object + layout.at("OrvFleshCapabilityImpl.fleshShift"), 6);
    const std::uint32_t error = guest.word(cell);
    if (error != 0) {
      outcome.code = guest.word(error + layout.at("DroskError.code"));
      outcome.component = text(error + layout.at("DroskError.component"));
      outcome.message = text(error + layout.at("DroskError.message"));
    }
    return outcome;
  }

 private:
  // A string of the DLL's runtime: its characters' address, then its length.
  std::string text(std::uint32_t address) {
    const std::uint32_t characters = guest.word(address);
    const std::uint32_t length = guest.word(address + 4);
    const std::vector<std::uint8_t> bytes = guest.bytes(characters, length);
    return std::string(bytes.begin(), bytes.end());
  }

  ImaGuestSession guest;
  korvel::ImaLayout layout;
};

// The text with the times of its nested errors left out: the two builds
// make them at different moments.
std::string untimed(const std::string &text) {
  static const std::regex time(R"(\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4})");
  return std::regex_replace(text, time, "<time>");
}

void expectSame(const Outcome &host, const Outcome &guest, const char *what) {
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
      {"no detector installed", 40, 40, plain, {0, 0, 0}, 0.0f, true, false, 150, 128},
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

TEST(OrvFleshGuest, TheLibraryDllHasNoDetectorYet) {
  const Case c{"the library's own DLL", 40, 40, [](FleshParams &) {}, {0, 0, 0}, 0.0f, true, false, 150, 128};
  Frame frame = mixedFrame(c.rows, c.cols);
  const Outcome host = onHost(c, frame);
  ASSERT_NE(host.code, 0u);
  EXPECT_NE(host.message.find("Skin-region detection is not available in this build."), std::string::npos);
  EXPECT_NE(untimed(host.message).find("<time>"), std::string::npos);
  GuestFlesh guest(KORVEL_IMAU_TEST_DLL);
  expectSame(host, guest.run(c, frame, false), c.what);
}

}  // namespace orv_flesh_guest_test
