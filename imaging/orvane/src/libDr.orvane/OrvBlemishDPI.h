// The blemish parameter file: one blemish settings record, the byte image the
// parameter-file cache keeps of it, read from the blemish ".su" files.
#pragma once

#include "OrvDefectDPIT.h"
#include "OrvBlemishKind.h"

class OrvBlemishDPI : public OrvDefectDPIT<OrvBlemishKind, OrvBlemishDPI> {
 public:
  using OrvDefectDPIT::OrvDefectDPIT;
};
