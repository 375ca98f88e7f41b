// The process-wide re-render transform: made from the profile of the first
// re-render parameter file read; the render builder applies it.
#pragma once

#include "OrvRenderTransform.h"

class OrvReRender : public OrvRenderTransform<OrvReRender> {
 public:
  static constexpr const char *kClassName = "OrvReRender";
};
