// The blemish settings of one marked rectangle, shared by count.
#pragma once

#include "OrvDefectSettingsT.h"
#include "OrvBlemishDPI.h"

class OrvBlemishSettings : public OrvDefectSettingsT<OrvBlemishKind, OrvBlemishDPI> {
 public:
  using OrvDefectSettingsT::OrvDefectSettingsT;
};
