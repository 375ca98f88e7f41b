// The dust settings of one marked rectangle, shared by count.
#pragma once

#include "OrvDefectSettingsT.h"
#include "OrvDustDPI.h"

class OrvDustSettings : public OrvDefectSettingsT<OrvDustKind, OrvDustDPI> {
 public:
  using OrvDefectSettingsT::OrvDefectSettingsT;
};
