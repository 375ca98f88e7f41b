// The implementation behind the date facade.
#pragma once

#include "OrvDefectCapabilityImplT.h"
#include "OrvDateOperand.h"

class OrvDateCapabilityImpl
    : public OrvDefectCapabilityImplT<OrvDateKind, OrvDateDPI, OrvDateSettings, OrvDateOperand> {};
