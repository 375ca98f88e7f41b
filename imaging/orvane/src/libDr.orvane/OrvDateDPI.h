// The date parameter file: one date settings record, the byte image the
// parameter-file cache keeps of it, read from the date ".su" files.
#pragma once

#include "OrvDefectDPIT.h"
#include "OrvDateKind.h"

class OrvDateDPI : public OrvDefectDPIT<OrvDateKind, OrvDateDPI> {
 public:
  using OrvDefectDPIT::OrvDefectDPIT;
};
