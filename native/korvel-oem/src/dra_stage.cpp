#include "dra_stage.h"

#include "failure.h"

namespace korvel {
namespace fs = std::filesystem;

constexpr const char *kStage = "the emulated DRA stage";

// This stage runs routines of our imaging library in the emulated process;
// those routines are not part of the library yet, so every call fails with that
// sentence and the roll goes on without the stage.
struct DraContext {};

void drop_stage_context(DraContext *context) { delete context; }

DraStage oem_dra_load(const fs::path &, const fs::path &) { fail_not_built(kStage); }
std::vector<std::uint16_t> oem_dra_generate_lut(DraContext &, std::span<const std::uint8_t>,
                                                std::span<const std::uint16_t>) {
  fail_not_built(kStage);
}
std::array<std::uint16_t, 2> oem_dra_read_range(DraContext &) { fail_not_built(kStage); }

}  // namespace korvel
