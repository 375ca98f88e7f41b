#ifndef KORVEL_DR_CLASS_MAP_OUT_H
#define KORVEL_DR_CLASS_MAP_OUT_H

// The class-map operation the front ends share: the detection's class map
// copied into its kept output plane, which the caller then reads.

#include "DRcontext.h"

#include <cstdint>

int32_t DRclassMapOut(DRcontext* context, int32_t width, int32_t height, int32_t outputBuffer, DRbitPlane** out);

// Bytes per sample-plane buffer and bit-plane buffer of a work size.
inline int32_t DRsampleBufferSize(int32_t width, int32_t height) { return width * height * 6; }

inline int16_t* DRsamples(const DRbufferTable& table, int32_t index) {
  return static_cast<int16_t*>(table.buffers[index]);
}
inline DRbitPlane* DRbufferPlane(const DRbufferTable& table, int32_t index) {
  return static_cast<DRbitPlane*>(table.buffers[index]);
}

// Whether the caller's buffers cover the needs: -2 when too few or too small.
int32_t DRcheckBufferNeeds(int32_t count, const int32_t* sizes, int32_t needCount, const int32_t* needSizes);

// Sets every free-after flag of the first count buffers to the value.
void DRflagBuffers(DRbufferTable* table, int32_t count, int32_t freeAfter);

#endif
