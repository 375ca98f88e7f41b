#include "tcdfs_stage.h"

#include "failure.h"

namespace korvel {
namespace fs = std::filesystem;

// This stage runs routines of the maker's imaging library in the emulated process;
// its adapter is not part of this build yet, so every call fails with that
// sentence and the roll goes on without the stage.
TcdfsResult oem_tcdfs_run(const fs::path &, const fs::path &, std::span<const AnalysisImage>,
                          std::span<const AnalysisImage>, const SbaRollOptions &, std::int32_t) {
  fail_not_built("the emulated TCDFS scene balance");
}

}  // namespace korvel
