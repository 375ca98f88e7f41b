// The implementation behind the red-eye facade.
#pragma once

#include "OrvDefectCapabilityImplT.h"
#include "OrvRedEyeOperand.h"

class OrvRedEyeCapabilityImpl
    : public OrvDefectCapabilityImplT<OrvRedEyeKind, OrvRedEyeDPI, OrvRedEyeSettings, OrvRedEyeOperand> {};
