/*
 * Hands out a copy of the detection's class map and holds the checks and flags for buffer tables.
 */
#include "DRclassMapOut.h"

#include "DRstatus.h"

int32_t DRclassMapOut(DRcontext* context, int32_t width, int32_t height, int32_t outputBuffer, DRbitPlane** out) {
  if (!context || !out) return kDRbadArgument;
  if (context->state != 0 && context->state != 1) return kDRwrongState;
  const DRbitPlane* map = context->classMap;
  if (!map || map->width != width || map->height != height) return kDRwrongState;
  if (outputBuffer >= context->detectWork.count || !context->detectWork.buffers[outputBuffer]) return kDRwrongState;
  DRbitPlane* copy = DRbufferPlane(context->detectWork, outputBuffer);
  // The copy goes into a detection buffer, so it lives only as long as that buffer; out is written
  // only on success.
  const int32_t status = DRrectCombine(copy, 0, 0, map, 0, 0, width - 1, height - 1, 3);
  if (status != kDRok) return status;
  *out = copy;
  return kDRok;
}

int32_t DRcheckBufferNeeds(int32_t count, const int32_t* sizes, int32_t needCount, const int32_t* needSizes) {
  if (count < needCount || (needCount > 0 && !sizes)) return kDRoutside;
  for (int32_t i = 0; i < needCount; ++i)
    if (sizes[i] < needSizes[i]) return kDRoutside;
  return kDRok;
}

// DRdetect and DRfix release engine-owned buffers whose flag is 1 after the pass.
void DRflagBuffers(DRbufferTable* table, int32_t count, int32_t freeAfter) {
  for (int32_t i = 0; i < count && i < kDRmaxBuffers; ++i) table->freeAfter[i] = freeAfter;
}
