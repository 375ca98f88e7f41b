#include "tcdfs_stage.h"

#include "failure.h"

namespace korvel {
namespace fs = std::filesystem;

// This stage runs routines of the older build of our imaging library in the
// emulated process; those routines are not part of it yet, so the call fails
// with that sentence and the roll goes on without the stage.
TcdfsResult oem_tcdfs_run(const fs::path &, const fs::path &, std::span<const AnalysisImage>,
                          std::span<const AnalysisImage>, const SbaRollOptions &, std::int32_t) {
  fail_not_built("the emulated TCDFS scene balance");
}

}  // namespace korvel
