// A benchmark's process bound to some of the processors it may use, so
// that the decoder's threads and the road's pool, made after, see only
// those.
#pragma once

#include <sched.h>

namespace korvel::bench {

// This process bound to the first `count` processors it may use; false
// when it may use fewer.
inline bool bind_to_processors(int count) {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  cpu_set_t chosen;
  CPU_ZERO(&chosen);
  int taken = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &chosen), ++taken;
  return taken == count && sched_setaffinity(0, sizeof chosen, &chosen) == 0;
}

}  // namespace korvel::bench
