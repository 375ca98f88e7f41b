// The blemish defect facade.
#pragma once

#include "OrvDefectCapabilityT.h"
#include "OrvBlemishCapabilityImpl.h"

// Hands itself to the shared template as the last argument, so that the template can name the
// concrete facade; constructors are inherited.
class OrvBlemishCapability
    : public OrvDefectCapabilityT<OrvBlemishKind, OrvBlemishCapabilityImpl, OrvBlemishDPI, OrvBlemishCapability> {
 public:
  using OrvDefectCapabilityT::OrvDefectCapabilityT;
};

using OrvBlemishCapabilityPtr = DroskSmartPtr<OrvBlemishCapability>;
