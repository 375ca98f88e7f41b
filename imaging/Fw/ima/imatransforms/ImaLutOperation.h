// "LUT": the look-up-table operation on unsigned char, short or float
// images, its kernel chosen by the output's element type per render.
#pragma once

#include "ImaLutOperationBase.h"

class ImaLutOperation : public ImaLutOperationBase {
 public:
  explicit ImaLutOperation(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>(),
                           const LutPointer &table = LutPointer());
  ImaLutOperation(const ImaLutOperation &other);
  ~ImaLutOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};
