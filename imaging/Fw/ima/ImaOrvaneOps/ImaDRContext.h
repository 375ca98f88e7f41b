// One defect-engine context (one region's detection) with its own lock.
// Held through counted references: a kernel's list and every copy of it
// share the context, and the last reference releases the engine's buffers.
#pragma once

#include "DRcontext.h"
#include "DroskMutex.h"
#include "DroskRefCount.h"

class ImaDRContext : public DroskRefCount<DroskMutex> {
 public:
  ImaDRContext();
  ImaDRContext(const ImaDRContext &) = delete;
  ImaDRContext &operator=(const ImaDRContext &) = delete;
  ~ImaDRContext();

  DRcontext context;
  // Held over a whole repair: the engine sets the context up for the image
  // at hand, so two kernels sharing it must take turns.
  DroskMutex lock;
};
