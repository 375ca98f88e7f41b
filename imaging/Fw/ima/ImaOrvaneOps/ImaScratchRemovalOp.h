// The scratch repair kernel.
#pragma once

#include "ImaDROpT.h"

class ImaScratchRemovalOp : public ImaDROpT<DRscratchSettings, kDRdefectScratch> {
 public:
  using ImaDROpT::ImaDROpT;
};
