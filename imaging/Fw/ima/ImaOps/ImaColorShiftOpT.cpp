/*
 * Adds a per-band constant to samples, with the arithmetic chosen at compile time by sample type
 * and at run time by clip. The constructors settle the shift list and the bounds, outputInfo
 * refuses a wrong sample type or reversed bounds, and genRect fetches the input rectangle and
 * hands it row by row to shiftRow.
 */
#include "ImaColorShiftOpT.h"

#include <typeinfo>

#include "ImaError.h"
#include "imaPointInput.h"
#include "imaSeparablePasses.h"

namespace ima_color_shift_op_t {

const char *const kImaColorShiftOpTFile = "ImaColorShiftOp";

template <class T, class S>
void shiftRow(const T *row, std::ptrdiff_t inStep, T *target, std::ptrdiff_t outStep, std::int32_t width, S s, bool clip,
              T low, T high) {
  // A not-a-number sum fails both comparisons and passes through even when clipping.
  if constexpr (std::is_floating_point_v<T>) {
    for (std::int32_t x = 0; x < width; ++x) {
      const T y = row[x * inStep] + s;
      target[x * outStep] = clip ? (y < low ? low : (y > high ? high : y)) : y;
    }
  } else if (clip) {
    for (std::int32_t x = 0; x < width; ++x) {
      // Compared at 32 bits before narrowing: an unsigned char 250 shifted by 10 is 260 and
      // becomes a maximum of 255, where an early cast would give 4.
      const std::int32_t y = row[x * inStep] + s;
      target[x * outStep] = y < low ? low : (y > high ? high : static_cast<T>(y));
    }
  } else {
    // Unsigned addition wraps by definition, where signed overflow would be undefined: 250 + 10
    // stores 4 for unsigned char, and 32767 + 1 stores -32768 for short.
    for (std::int32_t x = 0; x < width; ++x)
      target[x * outStep] = static_cast<T>(
          static_cast<std::make_unsigned_t<T>>(static_cast<std::uint32_t>(row[x * inStep]) + static_cast<std::uint32_t>(s)));
  }
}

}  // namespace ima_color_shift_op_t

template <class T>
ImaColorShiftOpT<T>::ImaColorShiftOpT(const DroskSmartPtr<Ima2DImage> &input_, const std::vector<Shift> &shifts_,
                                      Bound minimum_, Bound maximum_)
    : input(input_), shifts(shifts_), clip(true), minimum(minimum_), maximum(maximum_) {
  // A list {5} for a three-band input becomes {5, 0, 0}. A longer list is kept whole, and a null
  // input leaves the list as given.
  if (!input.isNull() && shifts.size() < static_cast<std::size_t>(input->dataOrg()->numBands))
    shifts.resize(static_cast<std::size_t>(input->dataOrg()->numBands), Shift(0));
}

template <class T>
ImaColorShiftOpT<T>::ImaColorShiftOpT(const DroskSmartPtr<Ima2DImage> &input_, const std::vector<Shift> &shifts_)
    : ImaColorShiftOpT(input_, shifts_, Bound(), Bound()) {
  // Must follow the delegated constructor, which turns clipping on. With clip off, the zero bounds
  // passed along are neither checked nor applied.
  clip = false;
}

template <class T>
ImaColorShiftOpT<T>::~ImaColorShiftOpT() = default;

template <class T>
bool ImaColorShiftOpT<T>::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, input.get())) return false;
  if (info.getDataType() != ImaDataType(typeid(T), sizeof(T))) {
    info.setError(ImaError(119, "input has invalid precision for Op", ima_color_shift_op_t::kImaColorShiftOpTFile, 65));
    return false;
  }
  // Equal bounds are accepted.
  if (clip && minimum > maximum) {
    info.setError(ImaError(13, "min value can not be greater than max value when clipping",
                           ima_color_shift_op_t::kImaColorShiftOpTFile, 73));
    return false;
  }
  return true;
}

template <class T>
void ImaColorShiftOpT<T>::genRect(ImaRectBuffer &buffer, int) {
  const ImaRect r = buffer.getRect();
  if (r.isEmpty()) return;
  const DroskSmartPtr<ImaRectBuffer> source =
      imaPointInput(*input, buffer, ima_color_shift_op_t::kImaColorShiftOpTFile);
  // Source and buffer carry their own pixel and line steps, so their layouts may differ.
  const ima_separable_passes::Samples<T> in(*source), out(buffer);
  const std::int32_t bands = buffer.getDataOrg()->numBands;
  for (std::int32_t b = 0; b < bands; ++b) {
    const T *from = in.bandStart(*source, b);
    T *to = out.bandStart(buffer, b);
    // A band beyond the list is shifted by 0 instead of reading past its end.
    const Shift s = static_cast<std::size_t>(b) < shifts.size() ? shifts[b] : Shift(0);
    for (std::int32_t y = 0; y < r.height; ++y)
      ima_color_shift_op_t::shiftRow<T, Shift>(from + static_cast<std::ptrdiff_t>(y) * in.line, in.pixel,
                                               to + static_cast<std::ptrdiff_t>(y) * out.line, out.pixel, r.width, s,
                                               clip, static_cast<T>(minimum), static_cast<T>(maximum));
  }
}

template class ImaColorShiftOpT<unsigned char>;
template class ImaColorShiftOpT<short>;
template class ImaColorShiftOpT<float>;
