#include "DRfixPlaneFromDetect.h"

#include "DRstatus.h"

int32_t DRfixScaleFactor(float scale) {
  // A scale of exactly 1 gives -1: a reduction by one, which changes nothing.
  if (scale > 1.0f) return static_cast<int32_t>(scale + 0.001);
  return -static_cast<int32_t>(1.0 / scale + 0.001);
}

int32_t DRfixPlaneFromDetect(const DRcontext* context, const DRbitPlane* detected, DRbitPlane* target) {
  if (!context) return kDRbadArgument;
  if (!detected || !target) return kDRnoPlane;
  if (!context->rescaled) return DRplaneCopy(target, detected);
  return DRplaneRescale(target, detected, DRfixScaleFactor(context->scaleX), DRfixScaleFactor(context->scaleY));
}
