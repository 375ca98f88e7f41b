// The dust defect facade.
#pragma once

#include "OrvDefectCapabilityT.h"
#include "OrvDustCapabilityImpl.h"

// Binds the dust types to the shared facade template and passes itself last, so the template can
// name the derived class.
class OrvDustCapability
    : public OrvDefectCapabilityT<OrvDustKind, OrvDustCapabilityImpl, OrvDustDPI, OrvDustCapability> {
 public:
  using OrvDefectCapabilityT::OrvDefectCapabilityT;
};

using OrvDustCapabilityPtr = DroskSmartPtr<OrvDustCapability>;
