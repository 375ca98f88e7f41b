/*
 * Turns the two table attributes into a pixel kernel. determineOp reads them at each call, so a
 * table set later reaches just the kernels made after it. Copying converts both tables to the
 * entry types that ImaAstOpT looks for.
 */
#include "ImaAstOperationT.h"

#include <cstdint>

#include "ImaAstOpT.h"
#include "convertTsc1DLut.h"
#include "getAttributeValue.h"
#include "setAttributeValue.h"

namespace ima_ast_operation_t {

using Table = ConstDroskSmartPtr<Tsc1DLut>;

}  // namespace ima_ast_operation_t

template <class T>
ImaAstOperationT<T>::ImaAstOperationT(const DroskSmartPtr<ImaTransform> &source,
                                      const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
                                      const ConstDroskSmartPtr<Tsc1DLut> &colorLut)
    : ImaAstOperationBase(source, toneLut, colorLut) {}

template <class T>
ImaAstOperationT<T>::ImaAstOperationT(const ImaAstOperationT &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaAstOperationBase(other) {
  using ima_ast_operation_t::Table;
  // Runs after the base copy, so the converted tables replace whatever it left in the attributes.
  // The kernel refuses tones that are not short and gains that are not 32-bit.
  setAttributeValue<Table>(this, "toneLutPtr", convertTsc1DLut<short>(getAttributeValue<Table>(&other, "toneLutPtr")));
  setAttributeValue<Table>(this, "colorLutPtr",
                           convertTsc1DLut<std::int32_t>(getAttributeValue<Table>(&other, "colorLutPtr")));
}

template <class T>
ImaAstOperationT<T>::~ImaAstOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaAstOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaAstOperationT<T>(*this));
}

template <class T>
DroskSmartPtr<ImaImageOp> ImaAstOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  using ima_ast_operation_t::Table;
  // The tables are not checked here: a missing or mistyped one surfaces as error 13 from the
  // kernel's outputInfo or genRect.
  return DroskSmartPtr<ImaImageOp>(new ImaAstOpT<T>(DroskSmartPtr<Ima2DImage>(getMatchingPixelInput(id, 0, 0)),
                                                    getAttributeValue<Table>(this, "toneLutPtr"),
                                                    getAttributeValue<Table>(this, "colorLutPtr")));
}

template class ImaAstOperationT<short>;
