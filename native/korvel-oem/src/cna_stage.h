// The CNA stage: per frame a tone curve, a histogram and the analysis values
// the DRA stage takes, computed by the emulated imaging library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "oem_stages.h"

namespace korvel {

// What the CNA stage gives for one frame.
struct CnaRecord {
  std::vector<std::uint16_t> curve;       // 4096 entries
  std::vector<std::uint32_t> histogram;   // 4096 counts
  std::vector<std::uint8_t> analysis;     // the values the DRA stage takes, as the library wrote them
};

struct CnaContext;
void drop_stage_context(CnaContext *context);
using CnaStage = StageContext<CnaContext>;

CnaStage oem_cna_load(const std::filesystem::path &dll, const std::filesystem::path &dpi, std::size_t largest_image);
void oem_cna_analyze(CnaContext &context, const AnalysisImage &image, const PackedBalance &balance);
CnaRecord oem_cna_result(CnaContext &context);
bool oem_cna_read_flag(CnaContext &context);

}  // namespace korvel
