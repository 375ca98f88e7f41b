#include "develop_room.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace korvel {

DevelopRoom::~DevelopRoom() {
  workers_.clear();
#ifdef __GLIBC__
  // Freed, the workers' buffers would stay in the heaps of the pool's
  // threads, where the export's own threads never take from: with 16 frames
  // on eight processors its peak was some 60 MiB higher for it.
  malloc_trim(0);
#endif
}

}  // namespace korvel
