// The implementation behind the dust facade.
#pragma once

#include "OrvDefectCapabilityImplT.h"
#include "OrvDustOperand.h"

class OrvDustCapabilityImpl
    : public OrvDefectCapabilityImplT<OrvDustKind, OrvDustDPI, OrvDustSettings, OrvDustOperand> {};
