// The re-render capability's parameter file; reading one makes the
// process-wide re-render transform from its profile when none exists yet.
#pragma once

#include "OrvReRender.h"
#include "OrvReRenderNames.h"
#include "OrvRenderProfileDpi.h"

class OrvReRenderDpi : public OrvRenderProfileDpi<OrvReRenderNames, OrvReRender> {
 public:
  using OrvRenderProfileDpi::OrvRenderProfileDpi;
  OrvDPI *clone() override;
};
