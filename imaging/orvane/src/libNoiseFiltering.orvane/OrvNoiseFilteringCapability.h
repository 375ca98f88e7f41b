// The engine's noise filtering facade (OrvNoiseFilteringCapabilityT over
// the implementation and its record).
#pragma once

#include "OrvNoiseFilteringCapabilityImpl.h"
#include "OrvNoiseFilteringCapabilityT.h"
#include "OrvNoiseFilteringParams.h"

using OrvNoiseFilteringCapability =
    OrvNoiseFilteringCapabilityT<OrvNoiseFilteringCapabilityImpl, OrvNoiseFilteringParams>;
using OrvNoiseFilteringCapabilityPtr = DroskSmartPtr<OrvNoiseFilteringCapability>;
