// The render builder as the scene calls it: a builder of the library's own
// aggregates made for the one call.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaTransformGroup.h"
#include "OrvError.h"
#include "OrvParameterPack.h"

OrvErrorPtr orvImaBuildTransformGroup(OrvParameterPackPtr pack, DroskSmartPtr<ImaTransformGroup> &group);
