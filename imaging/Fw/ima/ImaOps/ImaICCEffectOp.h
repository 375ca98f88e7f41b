// The kernel of the ICC Effect operation: it hands an input tile and the
// output tile to the ICC transform, which does every conversion and
// scaling between 8-, 12- and 16-bit samples.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaICCXForm.h"
#include "ImaImageOp.h"
#include "ImaSimpleValueOp.h"

class ImaICCEffectOp : public ImaImageOp {
 public:
  using XformOp = ImaValueOp<ConstDroskSmartPtr<ImaICCXForm>>;

  // `outPrecision` 9 keeps the input's element type; `numOutputBands` 0 or
  // less keeps its band count.
  ImaICCEffectOp(const DroskSmartPtr<Ima2DImage> &inputImage, const DroskSmartPtr<XformOp> &xformOp,
                 std::int32_t outPrecision, std::int32_t numOutputBands, double inputMaximum, double outputMaximum);
  ~ImaICCEffectOp() override;

  // ImaError 13 without a valid transform, 603 for samples wider than 16
  // bits, from "ImaICCEffectOp".
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 private:
  // Fetched once, by outputInfo or the first genRect.
  const ImaICCXForm &transform();

  DroskSmartPtr<Ima2DImage> inputImage;
  DroskSmartPtr<XformOp> xformOp;
  std::int32_t outPrecision;
  std::int32_t numOutputBands;
  double inputMaximum;
  double outputMaximum;
  ConstDroskSmartPtr<ImaICCXForm> fetched;
};
