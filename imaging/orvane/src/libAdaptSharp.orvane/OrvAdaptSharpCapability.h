// The engine's adaptive sharpening facade (OrvAdaptSharpCapabilityT over
// the implementation and its records).
#pragma once

#include "OrvAdaptSharpCapabilityImpl.h"
#include "OrvAdaptSharpCapabilityT.h"
#include "OrvAdaptSharpParams.h"
#include "OrvAdaptSharpResults.h"

using OrvAdaptSharpCapability =
    OrvAdaptSharpCapabilityT<OrvAdaptSharpCapabilityImpl, OrvAdaptSharpParams, OrvAdaptSharpResults>;
using OrvAdaptSharpCapabilityPtr = DroskSmartPtr<OrvAdaptSharpCapability>;
