// The red-eye defect facade.
#pragma once

#include "OrvDefectCapabilityT.h"
#include "OrvRedEyeCapabilityImpl.h"

// Binds the red-eye types to the shared facade template and passes itself last, so the template
// can name the derived class.
class OrvRedEyeCapability
    : public OrvDefectCapabilityT<OrvRedEyeKind, OrvRedEyeCapabilityImpl, OrvRedEyeDPI, OrvRedEyeCapability> {
 public:
  using OrvDefectCapabilityT::OrvDefectCapabilityT;
};

using OrvRedEyeCapabilityPtr = DroskSmartPtr<OrvRedEyeCapability>;
