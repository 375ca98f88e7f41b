// The blemish repair kernel.
#pragma once

#include "ImaDROpT.h"

class ImaBlemishRemovalOp : public ImaDROpT<DRblemishSettings, kDRdefectBlemish> {
 public:
  using ImaDROpT::ImaDROpT;
};
