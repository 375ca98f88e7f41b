// The flesh-detection stage: per frame a shift of the balance towards skin
// tones found in its analysis image, computed by the emulated imaging library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "oem_stages.h"

namespace korvel {

struct FleshContext;  // an emulated flesh session
void drop_stage_context(FleshContext *context);
using FleshStage = StageContext<FleshContext>;

FleshStage oem_flesh_load(const std::filesystem::path &dll, const std::filesystem::path &flesh_dir,
                          std::size_t largest_image);
std::array<std::int16_t, 3> oem_flesh_analyze(FleshContext &context, const AnalysisImage &image,
                                              const PackedBalance &balance);

}  // namespace korvel
