// The Quorix 2.4 scene balance (TCDFS) in the older library build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "oem_stages.h"
#include "sba_stage.h"
#include "scp_tables.h"

namespace korvel {

// The analysis images this stage takes (`oem_sba_frame_image`).
inline constexpr std::size_t kTcdfsImageRows = 250;
inline constexpr std::size_t kTcdfsImageColumns = 375;

// `roll` is opaque here: the engine passes its roll input through unchanged.
struct TcdfsResult {
  std::vector<std::array<float, 3>> balance;
  std::optional<ScpTables> channel_tables;
};
TcdfsResult oem_tcdfs_run(const std::filesystem::path &dll, const std::filesystem::path &data_dir,
                          std::span<const AnalysisImage> frames, std::span<const AnalysisImage> prescans,
                          const SbaRollOptions &options, std::int32_t lut_switch);

}  // namespace korvel
