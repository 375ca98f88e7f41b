#include "contrast_stage.h"

#include "failure.h"

namespace korvel {
namespace fs = std::filesystem;

constexpr const char *kStage = "the emulated ContrastAdjust stage";

// This stage runs routines of our imaging library in the emulated process;
// those routines are not part of the library yet, so every call fails with that
// sentence and the roll goes on without the stage.
struct ContrastContext {};

void drop_stage_context(ContrastContext *context) { delete context; }

ContrastStage oem_contrast_load(const fs::path &, const fs::path &) {
  fail_not_built(kStage);
}
std::vector<std::uint16_t> oem_contrast_constrain_slope(ContrastContext &, std::span<const std::uint16_t>,
                                                        std::int32_t, std::int32_t) {
  fail_not_built(kStage);
}
std::array<bool, 4> oem_contrast_read_flags(ContrastContext &) { fail_not_built(kStage); }

}  // namespace korvel
