// One belief map as the sharpening filter takes it: an 8-bit plane whose
// 255 marks full belief, and the sharpening gain that applies there. The
// plane's bytes are shared with whoever made it.
#pragma once

#include "IemTPlane.h"

class BBASSharpenBelief {
 public:
  BBASSharpenBelief() = default;
  BBASSharpenBelief(const IemTPlane<unsigned char> &plane, float gain) : belief(plane), weight(gain) {}
  BBASSharpenBelief(const BBASSharpenBelief &) = default;
  BBASSharpenBelief &operator=(const BBASSharpenBelief &) = default;
  virtual ~BBASSharpenBelief() = default;

  IemTPlane<unsigned char> belief;
  float weight = 0.0f;
};
