// The implementation behind the scratch facade.
#pragma once

#include "OrvDefectCapabilityImplT.h"
#include "OrvScratchOperand.h"

class OrvScratchCapabilityImpl
    : public OrvDefectCapabilityImplT<OrvScratchKind, OrvScratchDPI, OrvScratchSettings, OrvScratchOperand> {};
