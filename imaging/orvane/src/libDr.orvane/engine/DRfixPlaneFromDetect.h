#ifndef KORVEL_DR_FIX_PLANE_FROM_DETECT_H
#define KORVEL_DR_FIX_PLANE_FROM_DETECT_H

// Brings a plane the detection left (class map, skin mask) to the fix
// image's scale: copied when the fix image has the detection's size, else
// rescaled by whole factors (replicated when larger, reduced when smaller).

#include "DRcontext.h"

#include <cstdint>

// The whole per-axis factor of DRplaneRescale for a fix/detection scale.
int32_t DRfixScaleFactor(float scale);

int32_t DRfixPlaneFromDetect(const DRcontext* context, const DRbitPlane* detected, DRbitPlane* target);

#endif
