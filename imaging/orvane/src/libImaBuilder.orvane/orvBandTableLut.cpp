#include "orvBandTableLut.h"

#include <cstddef>

#include "Tsc1DLutT.h"

template <class T>
ConstDroskSmartPtr<Tsc1DLut> orvBandTableLut(std::int32_t entries, std::int32_t bands, const std::vector<T> &values) {
  if (entries <= 0 || bands <= 0 ||
      values.size() < static_cast<std::size_t>(entries) * static_cast<std::size_t>(bands))
    return ConstDroskSmartPtr<Tsc1DLut>();
  // Copy mode: the table takes its own block per band and never writes
  // through the pointer.
  return ConstDroskSmartPtr<Tsc1DLut>(
      new Tsc1DLutT<T>(const_cast<T *>(values.data()), bands, entries, Tsc1DLutT<T>::copy));
}

template ConstDroskSmartPtr<Tsc1DLut> orvBandTableLut<float>(std::int32_t, std::int32_t, const std::vector<float> &);
template ConstDroskSmartPtr<Tsc1DLut> orvBandTableLut<short>(std::int32_t, std::int32_t, const std::vector<short> &);
