#include "flesh_stage.h"

#include "failure.h"

namespace korvel {
namespace fs = std::filesystem;

// This stage runs routines of the maker's imaging library in the emulated process;
// its adapter is not part of this build yet, so every call fails with that
// sentence and the roll goes on without the stage.
struct FleshContext {};

void drop_stage_context(FleshContext *context) { delete context; }

FleshStage oem_flesh_load(const fs::path &, const fs::path &, std::size_t) {
  fail_not_built("the emulated flesh analysis");
}
std::array<std::int16_t, 3> oem_flesh_analyze(FleshContext &, const AnalysisImage &, const PackedBalance &) {
  fail_not_built("the emulated flesh analysis");
}

}  // namespace korvel
