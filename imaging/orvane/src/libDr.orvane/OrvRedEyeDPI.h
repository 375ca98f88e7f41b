// The red-eye parameter file: one red-eye settings record, the byte image the
// parameter-file cache keeps of it, read from the red-eye ".su" files.
#pragma once

#include "OrvDefectDPIT.h"
#include "OrvRedEyeKind.h"

class OrvRedEyeDPI : public OrvDefectDPIT<OrvRedEyeKind, OrvRedEyeDPI> {
 public:
  using OrvDefectDPIT::OrvDefectDPIT;
};
