#include "flesh_stage.h"

#include "failure.h"

namespace korvel {
namespace fs = std::filesystem;

constexpr const char *kStage = "the emulated flesh analysis";

// This stage runs routines of our imaging library in the emulated process;
// those routines are not part of the library yet, so every call fails with that
// sentence and the roll goes on without the stage.
struct FleshContext {};

void drop_stage_context(FleshContext *context) { delete context; }

FleshStage oem_flesh_load(const fs::path &, const fs::path &, std::size_t) {
  fail_not_built(kStage);
}
std::array<std::int16_t, 3> oem_flesh_analyze(FleshContext &, const AnalysisImage &, const PackedBalance &) {
  fail_not_built(kStage);
}

}  // namespace korvel
