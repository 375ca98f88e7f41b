// The date settings of one marked rectangle, shared by count.
#pragma once

#include "OrvDefectSettingsT.h"
#include "OrvDateDPI.h"

class OrvDateSettings : public OrvDefectSettingsT<OrvDateKind, OrvDateDPI> {
 public:
  using OrvDefectSettingsT::OrvDefectSettingsT;
};
