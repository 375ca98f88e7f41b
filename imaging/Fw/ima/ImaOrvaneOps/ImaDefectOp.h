// The dust repair kernel.
#pragma once

#include "ImaDROpT.h"

class ImaDefectOp : public ImaDROpT<DRdustSettings, kDRdefectDust> {
 public:
  using ImaDROpT::ImaDROpT;
};
