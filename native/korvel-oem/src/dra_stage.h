// The DRA stage: per frame the imaging library's dynamic-range table,
// computed in the emulated process from the CNA stage's two histograms moved
// through the frame's curve, and composed with that curve. The library's own
// constructor builds the parameter record in guest memory; the stage then
// patches nineteen fields with the parameter file's values and lays out the
// arrays that the table generation works in, once per roll.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "dpi_file.h"
#include "emu.h"
#include "oem_stages.h"

namespace korvel {

// A stage's session and where it laid out the DRA object. A context made
// without `oem_dra_load` holds no session (the roll engine's checks script
// the stage with such stand-ins).
struct DraContext {
  std::unique_ptr<EmuSession> session;
  std::uint32_t object = 0, curve_buffer = 0, error_slot = 0, heap_mark = 0;
  // Places in the object and the success cell, from the layout table.
  std::uint32_t lum_hist = 0, edge_hist = 0, table = 0, range = 0, no_error = 0;
  std::uint32_t entry = 0;
};
void drop_stage_context(DraContext *context);
using DraStage = StageContext<DraContext>;

// One field of the parameter record: its offset and its little-endian
// bytes (2, 4 or 1).
struct DraParamPatch {
  std::uint32_t offset;
  std::vector<std::uint8_t> bytes;
  bool operator==(const DraParamPatch &) const = default;
};

// The first word of `key` (looked up lower-cased only); "<key> missing from
// the DRA .dpi".
std::string oem_dra_dpi_value(const DpiValues &values, const std::string &key);
// That word read whole as a number; "<key> = <word>: invalid float literal".
double oem_dra_dpi_number(const DpiValues &values, const std::string &key);
// That word lower-cased is "1", "yes" or "true".
bool oem_dra_dpi_flag(const DpiValues &values, const std::string &key);
// The nineteen patches in record order, or the first key's error.
std::vector<DraParamPatch> oem_dra_param_patches(const DpiValues &values);

// Throws the session's errors, "<path>: <error>", the key errors, "DRA
// maxValue <m> / binFactor <b> not supported" and "emulated heap exhausted".
DraStage oem_dra_load(const std::filesystem::path &dll, const std::filesystem::path &dpi);
// entry i = DRA table[min(curve[i], 4095)]. Histograms need at least 4096
// counts (only those are used) and the curve 4096 entries. Throws "DRA
// generateLut returned an error" and the emulation's errors.
std::vector<std::uint16_t> oem_dra_generate_lut(DraContext &context, std::span<const std::uint32_t> luminance,
                                                std::span<const std::uint32_t> edges,
                                                std::span<const std::uint16_t> curve);
// The last frame's effective range, low then high (-1 reads 65535); (0, 0)
// before the first frame.
std::array<std::uint16_t, 2> oem_dra_read_range(DraContext &context);

}  // namespace korvel
