#include "convertTsc1DLut.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "Tsc1DLutT.h"

namespace convert_tsc_1d_lut {

template <class T, class S>
T converted(S value) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(value);
  } else if constexpr (std::is_floating_point_v<S>) {
    if (std::isnan(value)) return 0;
    const S truncated = std::trunc(value);
    if (truncated <= static_cast<S>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (truncated >= static_cast<S>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(truncated);
  } else {
    return static_cast<T>(value);
  }
}

template <class T, class S>
void copyCurves(const Tsc1DLut &source, std::vector<T> &block) {
  const std::size_t entries = static_cast<std::size_t>(source.numEntries);
  for (std::int32_t c = 0; c < source.numChannels; ++c) {
    const S *curve = static_cast<const S *>(source.tables[c]);
    for (std::size_t k = 0; k < entries; ++k) block[c * entries + k] = converted<T>(curve[k]);
  }
}

}  // namespace convert_tsc_1d_lut

template <class T>
ConstDroskSmartPtr<Tsc1DLut> convertTsc1DLut(const ConstDroskSmartPtr<Tsc1DLut> &source) {
  using convert_tsc_1d_lut::copyCurves;
  if (source.isNull()) return source;
  const Tsc1DLut &from = *source;
  const std::int32_t channels = from.numChannels > 0 ? from.numChannels : 0;
  const std::int32_t entries = from.numEntries > 0 ? from.numEntries : 0;
  // Never empty: the table copies from the block's start even for no entries.
  std::vector<T> block(static_cast<std::size_t>(channels) * entries + 1);
  if (from.tables != nullptr && entries > 0) {
    switch (from.getPrecision()) {
      case Tsc1DLut::unsignedChar:
        copyCurves<T, std::uint8_t>(from, block);
        break;
      case Tsc1DLut::signedChar:
        copyCurves<T, std::int8_t>(from, block);
        break;
      case Tsc1DLut::signedShort:
        copyCurves<T, std::int16_t>(from, block);
        break;
      case Tsc1DLut::unsignedShort:
        copyCurves<T, std::uint16_t>(from, block);
        break;
      case Tsc1DLut::signedLong:
        copyCurves<T, std::int32_t>(from, block);
        break;
      case Tsc1DLut::unsignedLong:
        copyCurves<T, std::uint32_t>(from, block);
        break;
      case Tsc1DLut::singleFloat:
        copyCurves<T, float>(from, block);
        break;
      case Tsc1DLut::doubleFloat:
        copyCurves<T, double>(from, block);
        break;
      default:
        break;
    }
  }
  auto *made = new Tsc1DLutT<T>(block.data(), channels, entries, Tsc1DLutT<T>::copy);
  made->firstIndex = from.firstIndex;
  made->selectChannel(0);
  return ConstDroskSmartPtr<Tsc1DLut>(made);
}

template ConstDroskSmartPtr<Tsc1DLut> convertTsc1DLut<short>(const ConstDroskSmartPtr<Tsc1DLut> &);
template ConstDroskSmartPtr<Tsc1DLut> convertTsc1DLut<std::int32_t>(const ConstDroskSmartPtr<Tsc1DLut> &);
template ConstDroskSmartPtr<Tsc1DLut> convertTsc1DLut<double>(const ConstDroskSmartPtr<Tsc1DLut> &);
