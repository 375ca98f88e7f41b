// The date-stamp repair kernel.
#pragma once

#include "ImaDROpT.h"

class ImaDateRemovalOp : public ImaDROpT<DRdateSettings, kDRdefectDate> {
 public:
  using ImaDROpT::ImaDROpT;
};
