#ifndef KORVEL_DR_MORPHOLOGY_H
#define KORVEL_DR_MORPHOLOGY_H

// Widening and eroding masks, bridging profile gaps, the nearest marked
// pixel around a point and region growing from a seed.

#include "DRbitPlane.h"

#include <cstdint>

// (user, from x, from y, x, y): positive accepts, 0 rejects, negative stops.
using DRgrowCallback = int32_t (*)(void* user, int32_t fromX, int32_t fromY, int32_t x, int32_t y);

int32_t DRplaneDilate(DRbitPlane* destination, const DRbitPlane* source, int32_t value, int32_t w, int32_t h);
int32_t DRplaneErodeBlock(DRbitPlane* destination, const DRbitPlane* source, int32_t value, int32_t w, int32_t h);
int32_t DRprofileBridgeColumn(const DRbitPlane* source, const double* weights, DRbitPlane* destination);
int32_t DRprofileBridgeRow(const DRbitPlane* source, const double* weights, DRbitPlane* destination);
int32_t DRplaneNearestSet(const DRbitPlane* plane, int32_t rings, int32_t* x, int32_t* y);
int32_t DRregionGrow(DRbitPlane* region, int32_t regionValue, DRbitPlane* source, int32_t growValue,
                     DRbitPlane* frontier, int32_t seedX, int32_t seedY, DRgrowCallback accept, void* user);

#endif
