// The de-render capability's parameter file; reading one makes the
// process-wide de-render transform from its profile when none exists yet.
#pragma once

#include "OrvDeRender.h"
#include "OrvDeRenderNames.h"
#include "OrvRenderProfileDpi.h"

class OrvDeRenderDpi : public OrvRenderProfileDpi<OrvDeRenderNames, OrvDeRender> {
 public:
  using OrvRenderProfileDpi::OrvRenderProfileDpi;
  OrvDPI *clone() override;
};
