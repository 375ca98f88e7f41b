#include "cna_stage.h"

#include "failure.h"

namespace korvel {
namespace fs = std::filesystem;

constexpr const char *kStage = "the emulated CNA stage";

// This stage runs routines of our imaging library in the emulated process;
// those routines are not part of the library yet, so every call fails with that
// sentence and the roll goes on without the stage.
struct CnaContext {};

void drop_stage_context(CnaContext *context) { delete context; }

CnaStage oem_cna_load(const fs::path &, const fs::path &, std::size_t) { fail_not_built(kStage); }
void oem_cna_analyze(CnaContext &, const AnalysisImage &, const PackedBalance &) {
  fail_not_built(kStage);
}
CnaRecord oem_cna_result(CnaContext &) { fail_not_built(kStage); }
bool oem_cna_read_flag(CnaContext &) { fail_not_built(kStage); }

}  // namespace korvel
