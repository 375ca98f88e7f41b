// The reorient operation fixed to one sample type T: the input must hold T
// samples. The unsigned 8-bit form is registered as "ReorientByte"; the
// unsigned 16-bit form is built directly.
#pragma once

#include "ImaReorientOperationBase.h"

template <class T>
class ImaReorientOperationT : public ImaReorientOperationBase {
 public:
  explicit ImaReorientOperationT(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>(),
                                 ImaReorientOp::Orientation orientation = ImaReorientOp::NOP);
  ImaReorientOperationT(const ImaReorientOperationT &other);
  ~ImaReorientOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override;
  // The base's set-up, then the input must hold T samples (603).
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};

template <>
const char *ImaReorientOperationT<unsigned char>::className() const;
template <>
const char *ImaReorientOperationT<unsigned short>::className() const;
