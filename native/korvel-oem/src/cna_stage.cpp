#include "cna_stage.h"

#include "failure.h"

namespace korvel {
namespace fs = std::filesystem;

// This stage runs routines of the maker's imaging library in the emulated process;
// its adapter is not part of this build yet, so every call fails with that
// sentence and the roll goes on without the stage.
struct CnaContext {};

void drop_stage_context(CnaContext *context) { delete context; }

CnaStage oem_cna_load(const fs::path &, const fs::path &, std::size_t) { fail_not_built("the emulated CNA stage"); }
void oem_cna_analyze(CnaContext &, const AnalysisImage &, const PackedBalance &) {
  fail_not_built("the emulated CNA stage");
}
CnaRecord oem_cna_result(CnaContext &) { fail_not_built("the emulated CNA stage"); }
bool oem_cna_read_flag(CnaContext &) { fail_not_built("the emulated CNA stage"); }

}  // namespace korvel
