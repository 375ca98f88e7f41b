// The scratch parameter file: one scratch settings record, the byte image the
// parameter-file cache keeps of it, read from the scratch ".su" files.
#pragma once

#include "OrvDefectDPIT.h"
#include "OrvScratchKind.h"

class OrvScratchDPI : public OrvDefectDPIT<OrvScratchKind, OrvScratchDPI> {
 public:
  using OrvDefectDPIT::OrvDefectDPIT;
};
