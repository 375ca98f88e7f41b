// The Ast operation over samples of type T (signed 16-bit: short), the one
// the render builder makes from an Ast operand: its kernel ImaAstOpT<T>
// applies the tone table and the fixed-point gain table to every pixel.
#pragma once

#include "ImaAstOperationBase.h"

template <class T>
class ImaAstOperationT : public ImaAstOperationBase {
 public:
  // "toneLutPtr" holds a 16-bit tone table, "colorLutPtr" a 32-bit gain
  // table (14 fraction bits); with a source its output feeds "in".
  ImaAstOperationT(const DroskSmartPtr<ImaTransform> &source, const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
                   const ConstDroskSmartPtr<Tsc1DLut> &colorLut);
  // The copy's tables are its own, converted to 16-bit tones and 32-bit
  // gains whatever the source's tables hold.
  ImaAstOperationT(const ImaAstOperationT &other);
  ~ImaAstOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaAstOperationT<short>"; }
  // One kernel over the input matching the tile and the present tables.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};

extern template class ImaAstOperationT<short>;
