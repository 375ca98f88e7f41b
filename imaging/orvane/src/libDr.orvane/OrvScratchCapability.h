// The scratch defect facade.
#pragma once

#include "OrvDefectCapabilityT.h"
#include "OrvScratchCapabilityImpl.h"

// Binds the scratch types to the shared facade template and passes itself last, so the template
// can name the derived class.
class OrvScratchCapability
    : public OrvDefectCapabilityT<OrvScratchKind, OrvScratchCapabilityImpl, OrvScratchDPI, OrvScratchCapability> {
 public:
  using OrvDefectCapabilityT::OrvDefectCapabilityT;
};

using OrvScratchCapabilityPtr = DroskSmartPtr<OrvScratchCapability>;
