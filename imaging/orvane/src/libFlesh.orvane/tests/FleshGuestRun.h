// The flesh analysis run the way the flesh stage runs it, in an emulated
// session of a DLL (the object, a scene of the stage's own and the 64-byte
// image record laid out in guest memory, the object in ECX), and the same
// call on the host build, with what each leaves behind.
#pragma once

#include <unicorn/unicorn.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FleshBatteryEntries.h"
#include "FleshFrame.h"
#include "ImaGuestSession.h"
#include "OrvFleshDPI.h"
#include "ima_layout.h"
#include "orvNoError.h"

namespace flesh_guest_run {

using flesh_frame::Frame;
using ima_guest_testing::ImaGuestSession;

// What the stage builds: a block larger than the object, the scene of its
// own with a count that never runs out, and the image record of 64 bytes.
constexpr std::uint32_t kStageBlock = 25088;
constexpr std::uint32_t kImageRecord = 64;
// Where the settings hold their three table pointers in the 32-bit layout.
constexpr std::uint32_t kTablePointers = 56;

struct Outcome {
  // What the entry returned, and the scene's count after the call.
  std::uint32_t returned = 0;
  std::uint32_t sceneCount = 0;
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
  // The l, s and t probability tables (32 each), none when empty.
  std::vector<double> condProb = {};
};

// The case's tables, in whichever memory they live, in the settings.
inline void pointAtTables(FleshParams &p, const double *tables) {
  p.lCondProb = const_cast<double *>(tables);
  p.sCondProb = const_cast<double *>(tables + 32);
  p.tCondProb = const_cast<double *>(tables + 64);
}

// A frame with skin and other pixels mixed by a fixed sequence, some
// samples near the ends of the 12-bit range.
inline Frame mixedFrame(std::int32_t rows, std::int32_t cols) {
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

inline std::vector<std::uint8_t> modelImage(const FleshModel &model) {
  OrvFleshDPI dpi;
  dpi.model = model;
  std::vector<std::uint8_t> bytes(OrvFleshDPI::kByteSize);
  dpi.copyToBytes(bytes.data());
  return bytes;
}

inline Outcome onHost(const Case &c, Frame &frame) {
  FleshBatteryInstallSkinSeam(c.detector ? 1 : 0, c.margin, c.threshold);
  OrvFleshCapabilityImpl flesh{OrvScenePtr()};
  flesh.model = FleshModel();
  flesh_frame::plainSettings(flesh.model.params);
  c.settings(flesh.model.params);
  if (!c.condProb.empty()) pointAtTables(flesh.model.params, c.condProb.data());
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
  // On a session opened elsewhere, e.g. one that has run the DLL's start-up.
  explicit GuestFlesh(std::unique_ptr<korvel::EmuSession> session)
      : guest(std::move(session)), layout(korvel::ImaLayout::read(guest.session())) {}

  ImaGuestSession &session() { return guest; }

  // Lays the case out in guest memory: the detector (in the test DLL), the
  // object, the scene, the frame, the record, the shifts and the cell.
  void prepare(const Case &c, Frame &frame, bool battery) {
    if (battery)
      guest.call("FleshBatteryInstallSkinSeam", {c.detector ? 1u : 0u, static_cast<std::uint32_t>(c.margin),
                                                 static_cast<std::uint32_t>(c.threshold)});
    FleshModel model;
    flesh_frame::plainSettings(model.params);
    c.settings(model.params);
    modelOffset = layout.at("OrvFleshCapabilityImpl.model");
    std::vector<std::uint8_t> block(kStageBlock, 0);
    const std::vector<std::uint8_t> image = modelImage(model);
    std::memcpy(block.data() + modelOffset, image.data(), image.size());
    if (!c.condProb.empty()) {
      // The settings' three table pointers, one after the other.
      const std::uint32_t tables = guest.put(c.condProb.data(), c.condProb.size() * sizeof(double));
      for (std::uint32_t k = 0; k < 3; ++k) {
        const std::uint32_t address = tables + 32 * sizeof(double) * k;
        std::memcpy(block.data() + modelOffset + kTablePointers + 4 * k, &address, 4);
      }
    }
    object = guest.put(block.data(), block.size());

    // A scene of the stage's own: count 1,000,000, a zeroed body.
    std::vector<std::uint8_t> body(layout.at("OrvSceneImpl.size"), 0);
    const std::uint32_t bodyAddress = guest.put(body.data(), body.size());
    std::vector<std::uint8_t> sceneBlock(layout.at("OrvScene.body") + 4, 0);
    std::memcpy(sceneBlock.data() + layout.at("OrvObject.count"), &kSceneCount, 4);
    std::memcpy(sceneBlock.data() + layout.at("OrvScene.body"), &bodyAddress, 4);
    scene = guest.put(sceneBlock.data(), sceneBlock.size());

    const std::uint32_t samples = guest.put(frame.samples.data(), frame.samples.size() * 2);
    std::vector<std::uint8_t> record(kImageRecord, 0);
    const std::int32_t fields[] = {frame.cols, frame.rows, 3};
    std::memcpy(record.data() + 12, fields, sizeof fields);
    std::memcpy(record.data() + 32, &samples, 4);
    recordAddress = guest.put(record.data(), record.size());
    shifts = guest.put(c.shifts.data(), 6);
    const std::uint8_t unset[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    cell = guest.put(unset, 4);
    std::memcpy(&exposure, &c.exposure, 4);
    clipWord = c.clipDetection ? 0x101u : 0x100u;
  }

  // One analysis of the prepared case; the entry's return value.
  std::uint32_t analyze() {
    korvel::emu_write_reg(guest.session(), UC_X86_REG_ECX, object);
    return guest.call("OrvFleshCapabilityImplAnalyze",
                      {cell, scene, recordAddress, recordAddress, shifts, exposure, clipWord, 0x100u});
  }

  Outcome read() {
    Outcome outcome;
    outcome.sceneCount = guest.word(scene + layout.at("OrvObject.count"));
    outcome.model = guest.bytes(object + modelOffset, OrvFleshDPI::kByteSize);
    // Pointers are no part of the comparison, as the host image has none.
    for (std::uint32_t offset : {kTablePointers, kTablePointers + 4, kTablePointers + 8, 100u, 24752u + 56u})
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

  Outcome run(const Case &c, Frame &frame, bool battery) {
    prepare(c, frame, battery);
    const std::uint32_t returned = analyze();
    Outcome outcome = read();
    outcome.returned = returned == cell ? 1 : 0;
    return outcome;
  }

  static constexpr std::uint32_t kSceneCount = 1000000;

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
  std::uint32_t modelOffset = 0, object = 0, scene = 0, recordAddress = 0, shifts = 0, cell = 0;
  std::uint32_t exposure = 0, clipWord = 0;
};

}  // namespace flesh_guest_run
