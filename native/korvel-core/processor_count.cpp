/*
 * Counts the CPUs in the calling thread's affinity mask, or asks the standard library when that
 * call fails.
 */
#include "processor_count.h"

#include <sched.h>

#include <thread>

namespace korvel {

std::uint64_t processor_count() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return static_cast<std::uint64_t>(CPU_COUNT(&allowed));
  return std::thread::hardware_concurrency();
}

}  // namespace korvel
