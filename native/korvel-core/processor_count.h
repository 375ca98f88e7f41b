// How many processors the process may use.
#pragma once

#include <cstdint>

namespace korvel {

// The processors this process may run on (its affinity: `taskset`, a
// container's quota of cpus), else those the system reports; 0 when it
// reports none.
std::uint64_t processor_count();

}  // namespace korvel
