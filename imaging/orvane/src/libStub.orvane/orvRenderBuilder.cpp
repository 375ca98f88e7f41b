#include "orvRenderBuilder.h"

#include "orvImaBuildTransformGroup.h"
#include "orvImaPassThroughGroup.h"

// Constant data: the library's own builder, in place before any code runs.
OrvRenderBuilder orvRenderBuilder = {orvImaPassThroughGroup, orvImaBuildTransformGroup};
