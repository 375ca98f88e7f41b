// "LUTByte": the look-up-table operation fixed to unsigned char images. Its
// kernel always takes the table through a value op, so the output keeps
// the input's band count.
#pragma once

#include "ImaLutOperationBase.h"

template <class T>
class ImaLutOperationT : public ImaLutOperationBase {
 public:
  explicit ImaLutOperationT(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>(),
                            const LutPointer &table = LutPointer());
  ImaLutOperationT(const ImaLutOperationT &other);
  ~ImaLutOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};

extern template class ImaLutOperationT<unsigned char>;
