/*
 * Runs the library's slope constraint on one curve at a time in an emulated process. Loading
 * writes the settings into a guest object once; each call then rewinds the guest heap, writes the
 * curve, calls the routine and copies the output table back. All calls on a context share its
 * object, tables and error cell, so they must not overlap, and the flags have to be read before
 * the next call.
 */
#include "contrast_stage.h"

#include <cstring>
#include <string>

#include "dpi_file.h"
#include "failure.h"
#include "ima_layout.h"
#include "ima_session.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kEntries = 4096;
constexpr const char *kEntry = "OrvContrastAdjustConstrainSlope";
const std::string kObject = "OrvContrastAdjustCapabilityImpl.";
// This order fixes the index of each flag in the context and in the array that
// oem_contrast_read_flags returns.
constexpr const char *kFlags[] = {"bWasLowerLimitMinReached", "bWasLowerLimitMaxReached", "bWasUpperMinLimitReached",
                                  "bWasUpperMaxLimitReached"};

// The bits go through a zeroed 64-bit integer, so floats and integers share one path and T may
// have at most 8 bytes. The 16-bit 4095 becomes FF 0F.
template <class T>
std::vector<std::uint8_t> little_endian(const T *values, std::size_t count) {
  std::vector<std::uint8_t> bytes(sizeof(T) * count);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &values[i], sizeof(T));
    for (std::size_t b = 0; b < sizeof(T); ++b) bytes[i * sizeof(T) + b] = static_cast<std::uint8_t>(bits >> (8 * b));
  }
  return bytes;
}

}  // namespace

void drop_stage_context(ContrastContext *context) { delete context; }

ContrastStage oem_contrast_load(const fs::path &dll, const fs::path &dpi) {
  const DpiValues values = oem_dpi_read(dpi);
  // The settings are checked before the session opens, so a bad parameter file fails without
  // starting the emulator.
  return oem_contrast_session(dll, oem_contrast_settings(values));
}

ContrastStage oem_contrast_session(const fs::path &dll, const ContrastSettings &settings) {
  ContrastStage stage(new ContrastContext);
  ContrastContext &c = *stage;
  c.session = ima_session_open(dll, kContrastWho);
  EmuSession &session = *c.session;
  emu_install_teb(session);
  const ImaLayout layout = ImaLayout::read(session);
  const auto at = [&layout](const std::string &field) { return layout.at(kObject + field); };
  c.entry = emu_export_address(session, kEntry);
  c.no_error_cell = layout.at("orvNoError.address");

  c.object = emu_heap_alloc(session, at("size"));
  const auto put = [&](const char *field, const std::vector<std::uint8_t> &bytes) {
    emu_write_bytes(session, c.object + at(field), bytes);
  };
  const std::int32_t entries = kEntries;
  // The C++ type of each settings field decides how many bytes land in the guest object (two for
  // max_value, four for granularity), so changing a type there changes what is written here.
  put("maxValue", little_endian(&settings.max_value, 1));
  put("lutSize", little_endian(&entries, 1));
  put("aLowerMinSlope", little_endian(settings.lower_min.data(), 7));
  put("aLowerMaxSlope", little_endian(settings.lower_max.data(), 7));
  put("aUpperMinSlope", little_endian(settings.upper_min.data(), 7));
  put("aUpperMaxSlope", little_endian(settings.upper_max.data(), 7));
  put("csGranularity", little_endian(&settings.granularity, 1));
  put("csNSamples", little_endian(&settings.samples, 1));
  put("csLowerIndex", little_endian(&settings.lower, 1));
  put("csFixedIndex", little_endian(&settings.fixed, 1));
  put("csUpperIndex", little_endian(&settings.upper, 1));
  for (std::size_t k = 0; k < 4; ++k) c.flags[k] = c.object + at(kFlags[k]);

  c.input = emu_heap_alloc(session, 2 * kEntries);
  c.output = emu_heap_alloc(session, 2 * kEntries);
  c.error_cell = emu_heap_alloc(session, 4);
  // Taken after the last lasting allocation: rewinding to it drops what a call allocated but keeps
  // the object, both tables and the error cell.
  c.heap_mark = session.heap_top;
  c.settings = settings;
  c.enabled = settings.constrain;
  return stage;
}

std::vector<std::uint16_t> oem_contrast_constrain_slope(ContrastContext &c, std::span<const std::uint16_t> curve,
                                                        std::int32_t selector, std::int32_t aggressiveness) {
  if (curve.size() != kEntries)
    throw Failure("ContrastAdjust takes a curve of 4096 entries, not " + std::to_string(curve.size()));
  // Comes after the length check, so a wrong curve throws even when switched off. The guest is not
  // touched, and the flags keep their earlier state.
  if (!c.enabled) return {curve.begin(), curve.end()};
  EmuSession &session = *c.session;
  session.heap_top = c.heap_mark;
  emu_write_bytes(session, c.input, little_endian(curve.data(), curve.size()));
  // The routine is a member function: its object goes in ECX, and the words below are its stack
  // arguments in order.
  emu_write_reg(session, UC_X86_REG_ECX, c.object);
  const std::array<std::uint32_t, 5> words = {c.error_cell, static_cast<std::uint32_t>(selector),
                                              static_cast<std::uint32_t>(aggressiveness), c.input, c.output};
  emu_call(session, c.entry, words, emu_layout::kStackTop, emu_layout::kReturnTrap);
  // Success is judged against the value in the library's own no-error cell, not against zero.
  if (emu_read_u32(session, c.error_cell) != emu_read_u32(session, c.no_error_cell))
    throw Failure("ContrastAdjust constrainSlope returned an error");
  return emu_read_u16s(session, c.output, kEntries);
}

std::array<bool, 4> oem_contrast_read_flags(ContrastContext &c) {
  std::array<bool, 4> flags{};
  for (std::size_t k = 0; k < 4; ++k) flags[k] = emu_read_bytes(*c.session, c.flags[k], 1)[0] != 0;
  return flags;
}

}  // namespace korvel
