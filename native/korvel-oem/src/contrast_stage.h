// The ContrastAdjust stage: a frame's curve with its slope kept within the
// parameter file's limits, computed by the emulated imaging library.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "oem_stages.h"

namespace korvel {

struct ContrastContext;
void drop_stage_context(ContrastContext *context);
using ContrastStage = StageContext<ContrastContext>;

ContrastStage oem_contrast_load(const std::filesystem::path &dll, const std::filesystem::path &dpi);
std::vector<std::uint16_t> oem_contrast_constrain_slope(ContrastContext &context, std::span<const std::uint16_t> curve,
                                                        std::int32_t zero, std::int32_t aggressiveness);
// Slope below the minimum or above the maximum, in the lower and upper part.
std::array<bool, 4> oem_contrast_read_flags(ContrastContext &context);

}  // namespace korvel
