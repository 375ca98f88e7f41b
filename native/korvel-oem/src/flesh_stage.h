// The flesh-detection stage: per frame a shift of the balance towards skin
// tones found in its analysis image, computed by the emulated imaging library.
//
// `oem_flesh_load` and `oem_flesh_analyze` run the stage body
// (`flesh_stage_load`, `flesh_stage_analyze`) on our imaging library, whose
// exported analysis entry and layout table say where its code is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "emu.h"
#include "image.h"
#include "oem_stages.h"

namespace korvel {

// Where the library's code is: the analysis method (object in ECX, eight
// argument words that it removes) and the engine error's message method
// (made to return an empty text at once).
struct FleshLibraryPoints {
  std::uint32_t analyze = 0;
  std::uint32_t message_method = 0;
};
// Finds the points in a freshly opened session of the library.
using FleshPointsOf = std::function<FleshLibraryPoints(EmuSession &session)>;

// The points of our imaging library: the export "OrvFleshCapabilityImplAnalyze"
// and, from its layout table, the message method. Throws "<library>: ..."
// when an entry is missing or the library's flesh object does not fit the
// stage's layout.
FleshLibraryPoints flesh_library_points(EmuSession &session);

// The library at `dll` opened in the imaging library's standard session
// (its `FleshSessionData` counts the imports reached), its own start-up
// run, and the message hook installed. `points` gets where its code is.
std::unique_ptr<EmuSession> flesh_library_session(const std::filesystem::path &dll, const FleshPointsOf &points_of,
                                                  FleshLibraryPoints &points);

// Guest layout of the stage's objects.
inline constexpr std::uint32_t kFleshObjectSize = 25088;
inline constexpr std::uint32_t kFleshParamsOffset = 24;
inline constexpr std::uint32_t kFleshResultOffset = 24776;
inline constexpr std::uint32_t kFleshResultSize = 56;
inline constexpr std::uint32_t kFleshPictureSize = 64;
inline constexpr std::uint32_t kFleshSceneBodySize = 24832;
inline constexpr std::uint32_t kFleshSceneSize = 16;
inline constexpr std::uint32_t kFleshSceneReferences = 1000000;

// The loaded stage: its session and the guest objects' addresses. A
// context made without a load holds no session (the roll engine's checks
// script the stage with such stand-ins).
struct FleshContext {
  std::unique_ptr<EmuSession> session;
  std::uint64_t capacity = 0;  // largest rows x columns
  std::uint32_t object = 0;
  std::uint32_t picture = 0;
  std::uint32_t pixels = 0;
  std::uint32_t offsets = 0;
  std::uint32_t scene = 0;
  std::uint32_t heap_mark = 0;
  std::uint32_t analyze = 0;
};

void drop_stage_context(FleshContext *context);
using FleshStage = StageContext<FleshContext>;

struct FleshResult {
  double mean = 0;
  double weight = 0;
  double fraction = 0;
  std::array<std::int16_t, 3> shift{};
};

// Reads the parameters (before any session exists), opens the library as
// `flesh_library_session` does, and lays out the guest objects sized for
// `capacity` pixels.
FleshStage flesh_stage_load(const std::filesystem::path &dll,
                            const std::filesystem::path &flesh_dir, std::uint64_t capacity,
                            const FleshPointsOf &points_of);

// Throws "flesh picture <columns>x<rows>x<channels> out of range" unless the
// picture has 3 channels, at least 8 rows and columns and at most
// `capacity` pixels.
void flesh_stage_check_picture(const ImageOf<const std::uint16_t> &picture, std::uint64_t capacity);

// The picture's samples rows top to bottom, each row left to right, each
// pixel's channels in order, as little-endian 16-bit words.
std::vector<std::uint8_t> flesh_stage_pixel_bytes(const ImageOf<const std::uint16_t> &picture);

// One frame through the guest analysis with the three offsets (channel 0,
// 1, 2); the heap above the load's mark is reused.
FleshResult flesh_stage_analyze(FleshContext &stage, const ImageOf<const std::uint16_t> &picture,
                                const std::array<std::int16_t, 3> &offsets);

// ---- the roll engine's stage ----

// The stage body on our library at `dll`, with the flesh folder's
// parameters, for pictures of at most `largest_image` pixels.
FleshStage oem_flesh_load(const std::filesystem::path &dll, const std::filesystem::path &flesh_dir,
                          std::size_t largest_image);
// The frame's shift (channel 0, 1, 2) with the frame's balance as its
// offsets.
std::array<std::int16_t, 3> oem_flesh_analyze(FleshContext &context, const AnalysisImage &image,
                                              const PackedBalance &balance);

}  // namespace korvel
