// The scratch settings of one marked rectangle, shared by count.
#pragma once

#include "OrvDefectSettingsT.h"
#include "OrvScratchDPI.h"

class OrvScratchSettings : public OrvDefectSettingsT<OrvScratchKind, OrvScratchDPI> {
 public:
  using OrvDefectSettingsT::OrvDefectSettingsT;
};
