/*
 * Answers from the processor's feature bits unless a process-wide atomic switch forces "absent";
 * an identification that fails also counts as no MMX.
 */
#include "piCpuHasMmx.h"

#include <atomic>
#include <cstdint>

#include "DroskPlatform.h"

namespace pi_cpu_has_mmx {

constexpr std::uint32_t kMmxBit = 1u << 23;

std::atomic<bool> forcedAbsent{false};

}  // namespace pi_cpu_has_mmx

bool piCpuHasMmx() {
  if (pi_cpu_has_mmx::forcedAbsent.load()) return false;
  std::uint32_t signature = 0, features = 0;
  return drosk_platform::processorIdentification(signature, features) && (features & pi_cpu_has_mmx::kMmxBit) != 0;
}

void piForceMmxAbsent(bool absent) { pi_cpu_has_mmx::forcedAbsent.store(absent); }
