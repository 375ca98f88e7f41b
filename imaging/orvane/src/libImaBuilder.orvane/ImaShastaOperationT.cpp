/*
 * Supplies the render-time behaviour of the Shasta operation: set-up admits only Short samples,
 * then each tile request gets a new ImaShastaOp built over the matching input pixels. The explicit
 * instantiation at the end provides the short version that the header declares extern.
 */
#include "ImaShastaOperationT.h"

#include "ImaShastaOp.h"

template <class T>
ImaShastaOperationT<T>::~ImaShastaOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaShastaOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaShastaOperationT<T>(*this));
}

template <class T>
void ImaShastaOperationT<T>::setupTransform() {
  ImaShastaOperationBase::setupTransform();
  // A failed base set-up keeps its own status; the type check runs only after a good one.
  if (!hasGoodStatus()) return;
  checkInputDataType(ImaDataType(ImaDataType::Short), -1);
}

template <class T>
DroskSmartPtr<ImaImageOp> ImaShastaOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  return DroskSmartPtr<ImaImageOp>(new ImaShastaOp<T>(DroskSmartPtr<Ima2DImage>(getMatchingPixelInput(id, 0, 0)),
                                                      getParams(), getResults(), getDebugDir(), getDebugName(),
                                                      getDebugLevel()));
}

template class ImaShastaOperationT<short>;
