// The dust parameter file: one dust settings record, the byte image the
// parameter-file cache keeps of it, read from the dust ".su" files.
#pragma once

#include "OrvDefectDPIT.h"
#include "OrvDustKind.h"

class OrvDustDPI : public OrvDefectDPIT<OrvDustKind, OrvDustDPI> {
 public:
  using OrvDefectDPIT::OrvDefectDPIT;
};
