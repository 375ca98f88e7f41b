// The scene balance's SCP look-up tables: their options, read from the SCP
// parameter file, and the mapping of an analysis image through them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "oem_stages.h"

namespace korvel {

// The SCP look-up-table options of the scene balance.
struct SbaOptions {
  double proportional_correction = 0.0;
  double slope_delta_threshold = 0.0;
  std::uint16_t offset_option = 0;  // 0 scp offset, 1 dmin pivot, 2 zero pivot
  bool use_scp_lut = false;
  bool visual_weighting = false;
  bool modify_dmin = false;
  bool operator==(const SbaOptions &) const = default;
};

// Reads the SCP parameter file (`oem_scplut_dpi_path`).
SbaOptions oem_sba_load(const std::filesystem::path &path);

// Three SCP tables of 4096 entries, red, green and blue one after the other.
using ScpTables = std::vector<std::uint16_t>;
inline constexpr std::size_t kScpTableLength = 4096;

// A new image whose channel k went through table k (the sample, limited to
// 0..4095, is the index).
AnalysisImage oem_scp_apply(const AnalysisImage &image, std::span<const std::uint16_t> tables);

}  // namespace korvel
