// Asea's kernel over signed 16-bit RGB images.
#pragma once

#include <cstdint>

#include "ImaAseaOpBase.h"

class ImaI16AseaOp : public ImaAseaOpBase {
 public:
  using ImaAseaOpBase::ImaAseaOpBase;
  ~ImaI16AseaOp() override;

  // As the Citras kernel: 603 and 414 for other inputs.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // For band j: O_j + L_j[z] wrapping to 16 bits, held to [minValue,
  // maxValue] (always), z the blend of N and M by the weight; a blend
  // outside a table takes its nearest index. 0; -1 without a plane.
  std::int32_t applyAseaLuts(DroskSmartPtr<ImaRectBuffer> mean, DroskSmartPtr<ImaRectBuffer> weights,
                             DroskSmartPtr<ImaRectBuffer> neutral, DroskSmartPtr<ImaRectBuffer> output) override;
  // N = (R + G + B + 1) / 3.
  std::int32_t computeNeutral(DroskSmartPtr<ImaRectBuffer> rgb, DroskSmartPtr<ImaRectBuffer> neutral) override;
};
