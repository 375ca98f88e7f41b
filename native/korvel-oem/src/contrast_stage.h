// The ContrastAdjust stage: a frame's curve with its slopes kept within the
// parameter file's limits by the imaging library's slope constraint, run in
// the emulated library on an object the stage lays out from the library's
// layout table.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "contrast_settings.h"
#include "emu.h"
#include "oem_stages.h"

namespace korvel {

// The loaded stage: the session, the guest addresses of the object, the two
// tables, the error cell and the flags, and the heap mark each call goes
// back to. A default context holds no session (scripted stages use it).
struct ContrastContext {
  std::unique_ptr<EmuSession> session;
  std::uint32_t entry = 0;
  std::uint32_t object = 0;
  std::uint32_t input = 0;
  std::uint32_t output = 0;
  std::uint32_t error_cell = 0;
  std::uint32_t no_error_cell = 0;
  std::array<std::uint32_t, 4> flags{};
  std::uint32_t heap_mark = 0;
  ContrastSettings settings;
  bool enabled = false;
};
void drop_stage_context(ContrastContext *context);
using ContrastStage = StageContext<ContrastContext>;

// Reads the parameter file, checks its settings and opens the session.
ContrastStage oem_contrast_load(const std::filesystem::path &dll, const std::filesystem::path &dpi);
// The session on the library with the object and the tables in guest memory
// (made even when the settings switch the constraint off).
ContrastStage oem_contrast_session(const std::filesystem::path &dll, const ContrastSettings &settings);

// A new 4096-entry curve: the constrained `curve`, or a copy of it when the
// settings switch the constraint off. `selector` chooses the slope column
// (the roll engine passes 0: none), `aggressiveness` is the frame's class.
// Throws the emulator's errors, "ContrastAdjust constrainSlope returned an
// error", or "ContrastAdjust takes a curve of 4096 entries, not <n>".
std::vector<std::uint16_t> oem_contrast_constrain_slope(ContrastContext &context, std::span<const std::uint16_t> curve,
                                                        std::int32_t selector, std::int32_t aggressiveness);
// Slope below the minimum or above the maximum, in the lower and upper part,
// of the last call (all false before one, or when unreadable).
std::array<bool, 4> oem_contrast_read_flags(ContrastContext &context);

// The session's import answers (the imaging library's), naming the stage
// "OEM ContrastAdjust" in an unhandled import's message.
inline constexpr const char *kContrastWho = "OEM ContrastAdjust";

}  // namespace korvel
