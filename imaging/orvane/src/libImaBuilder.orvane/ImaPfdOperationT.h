// The pedestal-filter operation over samples of type T (signed 16-bit:
// short), the one the render builder makes from a "Pfd" operand: each
// render makes an ImaPfdOp<T> from the current table and settings.
#pragma once

#include "ImaPfdOperationBase.h"

template <class T>
class ImaPfdOperationT : public ImaPfdOperationBase {
 public:
  // No record gives the defaults.
  ImaPfdOperationT(const DroskSmartPtr<ImaTransform> &source, const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
                   const PfdParams *params = nullptr)
      : ImaPfdOperationBase(source, toneLut, params != nullptr ? *params : PfdParams()) {}
  ImaPfdOperationT(const ImaPfdOperationT &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaPfdOperationBase(other) {}
  ~ImaPfdOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaPfdOperationT<short>"; }
  // The base's set-up (the table input taken into "toneLutPtr"), then the
  // primary input must carry T (603).
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};

extern template class ImaPfdOperationT<short>;
