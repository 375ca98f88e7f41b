// The date defect facade.
#pragma once

#include "OrvDefectCapabilityT.h"
#include "OrvDateCapabilityImpl.h"

// Names itself as the template's last argument, which ties the shared code to this facade;
// constructors are inherited.
class OrvDateCapability
    : public OrvDefectCapabilityT<OrvDateKind, OrvDateCapabilityImpl, OrvDateDPI, OrvDateCapability> {
 public:
  using OrvDefectCapabilityT::OrvDefectCapabilityT;
};

using OrvDateCapabilityPtr = DroskSmartPtr<OrvDateCapability>;
