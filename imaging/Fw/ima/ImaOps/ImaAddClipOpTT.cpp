/*
 * Leaves both the input check and the addition to the base class, supplying its own error lines
 * and the bounds.
 */
#include "ImaAddClipOpTT.h"

template <class T1, class T2>
ImaAddClipOpTT<T1, T2>::ImaAddClipOpTT(const DroskSmartPtr<Ima2DImage> &input1, const DroskSmartPtr<Ima2DImage> &input2,
                                       T1 lower_, T1 upper_, bool broadcast)
    : ImaAddNoClipOpTT<T1, T2>(input1, input2, broadcast), lower(lower_), upper(upper_) {}

template <class T1, class T2>
ImaAddClipOpTT<T1, T2>::~ImaAddClipOpTT() = default;

template <class T1, class T2>
bool ImaAddClipOpTT<T1, T2>::outputInfo(ImaOutputInfo &info, int) {
  return this->describe(info, {301, 311, 318, 326});
}

template <class T1, class T2>
void ImaAddClipOpTT<T1, T2>::genRect(ImaRectBuffer &buffer, int) {
  // The bounds widen to the 32 bits in which addInto compares, so 32767 + 1 is held before it
  // could wrap.
  this->addInto(buffer, true, lower, upper);
}

template class ImaAddClipOpTT<short, short>;
