#ifndef KORVEL_DR_FIX_PLANE_FROM_DETECT_H
#define KORVEL_DR_FIX_PLANE_FROM_DETECT_H

// Brings a plane the detection left (class map, skin mask) to the fix
// image's scale: copied when the fix image has the detection's size, else
// rescaled by whole factors (replicated when larger, reduced when smaller).

#include "DRcontext.h"
#include "DRfill.h"

#include <cstdint>

int32_t DRfixPlaneFromDetect(const DRcontext* context, const DRbitPlane* detected, DRbitPlane* target);

// The inverse-distance fill of a fix pass over work planes of w x h, with
// the erosion window and quorum of the type's settings and the detection
// image's band 0 range; the usable planes may be absent.
DRfillParams DRfixFillParams(const DRcontext* context, int32_t w, int32_t h, int16_t* source, int16_t* target,
                             DRbitPlane* mask, DRbitPlane* nextMask, int32_t windowWidth, int32_t windowHeight,
                             int32_t quorum);

#endif
