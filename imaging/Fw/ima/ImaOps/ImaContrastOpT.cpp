/*
 * Applies a power curve that pivots on 110.08 to image samples. For integer types the constructor
 * evaluates curve over the whole range of T and genRect looks the results up; for float, genRect
 * calls curve per sample. The table belongs to the contrast given at construction.
 */
#include "ImaContrastOpT.h"

#include <cmath>
#include <limits>
#include <typeinfo>

#include "ImaError.h"
#include "imaPointInput.h"
#include "imaRoundHalfAway.h"
#include "imaSeparablePasses.h"

namespace ima_contrast_op_t {

const char *const kImaContrastOpTFile = "ImaContrastOp";

}  // namespace ima_contrast_op_t

template <class T>
T ImaContrastOpT<T>::curve(double v, double s) {
  // The value is multiplied by the double nearest 1/110.08, not divided.
  const double x = std::pow(v * 0.009084302325581396, s) * 110.08;
  // The cap holds for short and float too, and catches the infinity that 0 gives with a negative
  // contrast. With contrast 2, 100 gives 90.84, stored as 91 by integer types, and 200 gives about
  // 363.4, held at 255.
  if (x > 255) return T(255);
  return imaRoundHalfAway<T>(x);
}

template <class T>
ImaContrastOpT<T>::ImaContrastOpT(const DroskSmartPtr<Ima2DImage> &input_, double contrast_)
    : input(input_), contrast(contrast_) {
  if constexpr (std::numeric_limits<T>::is_integer) {
    // Limits and counter are 32-bit so that v can pass the largest T and end the loop. The table
    // has 256 entries for unsigned char and 65536 for short.
    constexpr std::int32_t low = std::numeric_limits<T>::min(), high = std::numeric_limits<T>::max();
    table.resize(static_cast<std::size_t>(high - low + 1));
    for (std::int32_t v = low; v <= high; ++v) table[static_cast<std::size_t>(v - low)] = curve(v, contrast);
  }
}

template <class T>
ImaContrastOpT<T>::~ImaContrastOpT() = default;

template <class T>
bool ImaContrastOpT<T>::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, input.get())) return false;
  // genRect reads raw samples as T and uses integer ones as table subscripts, so another type is
  // refused here.
  if (info.getDataType() == ImaDataType(typeid(T), sizeof(T))) return true;
  info.setError(
      ImaError(603, "Input data type does not match expected type", ima_contrast_op_t::kImaContrastOpTFile, 83));
  return false;
}

template <class T>
void ImaContrastOpT<T>::genRect(ImaRectBuffer &buffer, int) {
  const ImaRect r = buffer.getRect();
  if (r.isEmpty()) return;
  const DroskSmartPtr<ImaRectBuffer> source = imaPointInput(*input, buffer, ima_contrast_op_t::kImaContrastOpTFile);
  const ima_separable_passes::Samples<T> in(*source), out(buffer);
  const std::int32_t bands = buffer.getDataOrg()->numBands;
  for (std::int32_t b = 0; b < bands; ++b) {
    const T *from = in.bandStart(*source, b);
    T *to = out.bandStart(buffer, b);
    for (std::int32_t y = 0; y < r.height; ++y) {
      const T *row = from + static_cast<std::ptrdiff_t>(y) * in.line;
      T *target = to + static_cast<std::ptrdiff_t>(y) * out.line;
      if constexpr (std::numeric_limits<T>::is_integer) {
        // Moves the base so that a signed sample is its own subscript: for short, -32768 reads
        // entry 0 and 0 reads entry 32768.
        const T *mapped = table.data() - static_cast<std::ptrdiff_t>(std::numeric_limits<T>::min());
        for (std::int32_t x = 0; x < r.width; ++x)
          target[static_cast<std::ptrdiff_t>(x) * out.pixel] = mapped[row[static_cast<std::ptrdiff_t>(x) * in.pixel]];
      } else {
        // Float has no small set of values to table, so the power is computed per sample.
        for (std::int32_t x = 0; x < r.width; ++x)
          target[static_cast<std::ptrdiff_t>(x) * out.pixel] = curve(row[static_cast<std::ptrdiff_t>(x) * in.pixel], contrast);
      }
    }
  }
}

template class ImaContrastOpT<unsigned char>;
template class ImaContrastOpT<short>;
template class ImaContrastOpT<float>;
