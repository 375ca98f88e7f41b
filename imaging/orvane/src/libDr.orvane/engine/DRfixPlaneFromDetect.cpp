/*
 * Prepares the inputs of a fix pass from what the detection left in the context: a plane at the
 * fix image's scale, and a filled-in DRfillParams.
 */
#include "DRfixPlaneFromDetect.h"

#include "DRstatus.h"

int32_t DRfixPlaneFromDetect(const DRcontext* context, const DRbitPlane* detected, DRbitPlane* target) {
  if (!context) return kDRbadArgument;
  if (!detected || !target) return kDRnoPlane;
  if (!context->rescaled) return DRplaneCopy(target, detected);
  return DRplaneRescale(target, detected, DRintegerScaleFactor(context->scaleX),
                        DRintegerScaleFactor(context->scaleY));
}

// The context is read without a null test, so the caller must have checked it.
DRfillParams DRfixFillParams(const DRcontext* context, int32_t w, int32_t h, int16_t* source, int16_t* target,
                             DRbitPlane* mask, DRbitPlane* nextMask, int32_t windowWidth, int32_t windowHeight,
                             int32_t quorum) {
  DRfillParams fill{};
  fill.source = source;
  fill.target = target;
  // The band limits are narrowed to 16 bits and must lie within -32768..32767 to keep their value.
  fill.lowBound = static_cast<int16_t>(context->detectImage.bandMin0);
  fill.highBound = static_cast<int16_t>(context->detectImage.bandMax0);
  fill.mask = mask;
  fill.nextMask = nextMask;
  fill.width = w;
  fill.height = h;
  fill.windowWidth = windowWidth;
  fill.windowHeight = windowHeight;
  fill.minUsable = quorum;
  // Pixels whose window the picture's edge cuts make do with fewer samples.
  fill.minUsableAtBorder = 3;
  return fill;
}
