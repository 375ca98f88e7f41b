#include "contrast_stage.h"

#include "failure.h"

namespace korvel {
namespace fs = std::filesystem;

// This stage runs routines of the maker's imaging library in the emulated process;
// its adapter is not part of this build yet, so every call fails with that
// sentence and the roll goes on without the stage.
struct ContrastContext {};

void drop_stage_context(ContrastContext *context) { delete context; }

ContrastStage oem_contrast_load(const fs::path &, const fs::path &) {
  fail_not_built("the emulated ContrastAdjust stage");
}
std::vector<std::uint16_t> oem_contrast_constrain_slope(ContrastContext &, std::span<const std::uint16_t>,
                                                        std::int32_t, std::int32_t) {
  fail_not_built("the emulated ContrastAdjust stage");
}
std::array<bool, 4> oem_contrast_read_flags(ContrastContext &) { fail_not_built("the emulated ContrastAdjust stage"); }

}  // namespace korvel
