// "ContrastByte" (T = unsigned char): the contrast operation on unsigned
// char images only.
#pragma once

#include "ImaContrastOperationBase.h"

template <class T>
class ImaContrastOperationT : public ImaContrastOperationBase {
 public:
  // Both arguments have defaults, so this is also the default constructor that the factory
  // function uses; a null input stays unconnected.
  explicit ImaContrastOperationT(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>(),
                                 double contrast = 1.0);
  ImaContrastOperationT(const ImaContrastOperationT &other);
  ~ImaContrastOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};

// Bodies live in the .cpp file, so a further T needs its own instantiation there to link.
extern template class ImaContrastOperationT<unsigned char>;
