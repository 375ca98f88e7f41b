// The red-eye settings of one marked rectangle, shared by count.
#pragma once

#include "OrvDefectSettingsT.h"
#include "OrvRedEyeDPI.h"

class OrvRedEyeSettings : public OrvDefectSettingsT<OrvRedEyeKind, OrvRedEyeDPI> {
 public:
  using OrvDefectSettingsT::OrvDefectSettingsT;
};
