// The implementation behind the blemish facade.
#pragma once

#include "OrvDefectCapabilityImplT.h"
#include "OrvBlemishOperand.h"

class OrvBlemishCapabilityImpl
    : public OrvDefectCapabilityImplT<OrvBlemishKind, OrvBlemishDPI, OrvBlemishSettings, OrvBlemishOperand> {};
