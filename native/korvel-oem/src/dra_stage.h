// The DRA stage: a frame's range look-up table from the CNA stage's analysis
// and curve, computed by the emulated imaging library.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "oem_stages.h"

namespace korvel {

struct DraContext;
void drop_stage_context(DraContext *context);
using DraStage = StageContext<DraContext>;

DraStage oem_dra_load(const std::filesystem::path &dll, const std::filesystem::path &dpi);
std::vector<std::uint16_t> oem_dra_generate_lut(DraContext &context, std::span<const std::uint8_t> analysis,
                                                std::span<const std::uint16_t> curve);
std::array<std::uint16_t, 2> oem_dra_read_range(DraContext &context);

}  // namespace korvel
