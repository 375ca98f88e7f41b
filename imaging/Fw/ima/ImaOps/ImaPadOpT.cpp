/*
 * Produces any rectangle of the padded image. genRect shifts the request into input coordinates
 * and lets the input serve it when it lies wholly inside; otherwise it hands the border parts to
 * fillPart and has the input write the rest. fillPart stores the constant, or finds the input
 * sample for each border position through mapCoordinate. Requests and parts are in output
 * coordinates, so left and top are subtracted wherever the input is addressed.
 */
#include "ImaPadOpT.h"

#include <string>
#include <vector>

#include "DroskPlatform.h"
#include "ImaError.h"
#include "ImaRandomConstIter.h"
#include "imaCountedView.h"
#include "imaDebugFlags.h"
#include "typeInfoName.h"

namespace ima_pad_op_t {

const char *const kImaPadOpTFile = "ImaPadOp";

template <class T>
T *sampleAt(ImaRectBuffer &buffer, const ImaDataOrg &org, std::int32_t x, std::int32_t y, std::int32_t band) {
  const ImaRect &r = buffer.getRect();
  // The offset is in bytes and counts from the corner of the buffer's rectangle, hence the
  // subtraction and the cast after the addition.
  return reinterpret_cast<T *>(buffer.data() + org.getByteOffset(x - r.x, y - r.y, band));
}

}  // namespace ima_pad_op_t

template <class T>
ImaPadOpT<T>::ImaPadOpT(const DroskSmartPtr<Ima2DImage> &input_, std::int32_t pad, Pad style_, T value_)
    : ImaPadOp(input_, pad, pad, pad, pad, style_), value(value_) {}

template <class T>
ImaPadOpT<T>::ImaPadOpT(const DroskSmartPtr<Ima2DImage> &input_, std::int32_t left_, std::int32_t right_,
                        std::int32_t top_, std::int32_t bottom_, Pad style_, T value_)
    : ImaPadOp(input_, left_, right_, top_, bottom_, style_), value(value_) {}

// The unique_ptr takes over the array. While it is set, fillPart reads it instead of value.
template <class T>
ImaPadOpT<T>::ImaPadOpT(const DroskSmartPtr<Ima2DImage> &input_, std::int32_t left_, std::int32_t right_,
                        std::int32_t top_, std::int32_t bottom_, Pad style_, T *values)
    : ImaPadOp(input_, left_, right_, top_, bottom_, style_), value(0), bandValues(values) {}

template <class T>
ImaPadOpT<T>::~ImaPadOpT() = default;

template <class T>
bool ImaPadOpT<T>::outputInfo(ImaOutputInfo &info, int n) {
  if (!ImaPadOp::outputInfo(info, n)) return false;
  if (info.getDataType() != ImaDataType(typeid(T), sizeof(T))) {
    info.setError(ImaError(603, "Input data type does not match expected type", ima_pad_op_t::kImaPadOpTFile, 139));
    return false;
  }
  if (!isPaddingStyle(style)) {
    info.setError(ImaError(13, "Unknown or unsupported padding style option (" + styleWord(style) + ")",
                           ima_pad_op_t::kImaPadOpTFile, 151));
    return false;
  }
  return true;
}

template <class T>
std::int32_t ImaPadOpT<T>::mapCoordinate(std::int32_t mapStyle, std::int32_t k, std::int32_t n) {
  if (mapStyle == MIRROR && n >= 2) {
    // Shifting by n - 1 puts the mirror pattern on a remainder; a negative remainder may be
    // negated because the pattern is symmetric. For n = 4 the period is 6: k = -1 gives 2, then
    // -1, then 1; k = 4 gives 1, then -2, then 2.
    const std::int32_t period = 2 * n - 2;
    std::int32_t m = (k + n - 1) % period;
    if (m < 0) m = -m;
    m -= n - 1;
    return m < 0 ? -m : m;
  }
  // Negative k is counted back from the far end, as % would give a negative remainder: for n = 4,
  // k = -1 gives 3, -4 gives 0 and -5 gives 3 again.
  if (mapStyle == WRAP) return k >= 0 ? k % n : n - 1 - ((-k - 1) % n);
  // EXTEND clamps to the nearest edge. MIRROR with one sample also ends here, since its period
  // would be 0.
  return k < 0 ? 0 : (k >= n ? n - 1 : k);
}

template <class T>
void ImaPadOpT<T>::fillPart(ImaRectBuffer &buffer, const ImaRect &part) {
  const DroskSmartPtr<ImaRectBuffer> view = buffer.subBuffer(part);
  const ImaDataOrg &org = *view->getDataOrg();
  const std::int32_t bands = org.numBands;
  if (style == CONSTANT) {
    for (std::int32_t y = part.y; y < part.y + part.height; ++y)
      for (std::int32_t x = part.x; x < part.x + part.width; ++x)
        for (std::int32_t b = 0; b < bands; ++b)
          *ima_pad_op_t::sampleAt<T>(*view, org, x, y, b) = bandValues ? bandValues[b] : value;
    return;
  }
  // Has to come before the mapping, because mapCoordinate would treat an unknown style as EXTEND.
  if (style != EXTEND && style != MIRROR && style != WRAP)
    throw ImaError(153,
                   "Unknown or unimplemented padding style option (" + std::to_string(style) + ") in " +
                       typeInfoName(typeid(*this)),
                   ima_pad_op_t::kImaPadOpTFile, 282);
  const std::int32_t w = input->imageRect().width, h = input->imageRect().height;
  // An empty input has no sample to repeat (and WRAP would divide by 0).
  if (w <= 0 || h <= 0)
    throw ImaError(3, "An empty input has no samples to fill a " + styleWord(style) + " border from",
                   ima_pad_op_t::kImaPadOpTFile, __LINE__);
  std::vector<std::int32_t> columns(static_cast<std::size_t>(part.width));
  // A column's source depends on x alone, so it is worked out once per part and reused for every
  // row.
  for (std::int32_t x = 0; x < part.width; ++x) columns[x] = mapCoordinate(style, part.x + x - left, w);
  ImaRandomConstIter<T> source(input);
  for (std::int32_t y = part.y; y < part.y + part.height; ++y) {
    const std::int32_t row = mapCoordinate(style, y - top, h);
    for (std::int32_t x = 0; x < part.width; ++x)
      for (std::int32_t b = 0; b < bands; ++b)
        *ima_pad_op_t::sampleAt<T>(*view, org, part.x + x, y, b) = source.value(columns[x], row, b);
  }
}

template <class T>
void ImaPadOpT<T>::genRect(ImaRectBuffer &buffer, int) {
  const ImaRect request = buffer.getRect();
  if (request.isEmpty()) return;
  // May start below zero: output column 0 with left 8 is input column -8.
  const ImaRect inInput(request.x - left, request.y - top, request.width, request.height);
  const ImaRect &whole = input->imageRect();
  if (whole.contains(inInput)) {
    if (!input->shareBuffer(imaCountedView(buffer), inInput, true))
      throw ImaError(3, "Error in copying buffer", ima_pad_op_t::kImaPadOpTFile, 187);
    if ((imaDebugFlags() & 1) != 0) drosk_platform::writeStandardOutputLine("Pad shared");
    return;
  }
  const ImaRect inner = inInput.intersect(whole);
  // The input's place in output coordinates. Only what lies outside it is filled by style, one
  // rectangle per round, with next carrying what remains.
  const ImaRect area(whole.x + left, whole.y + top, whole.width, whole.height);
  ImaRect rest = request, part, next;
  while (!rest.isEmpty() && rest.difference(area, part, next)) {
    if (!part.isEmpty()) fillPart(buffer, part);
    rest = next;
  }
  if (!inner.isEmpty()) {
    // Renaming the buffer's coordinates to the input's lets the input write straight into it,
    // limited to inner, where it has samples.
    const DroskSmartPtr<ImaRectBuffer> view = buffer.translated(-left, -top)->subBuffer(inner);
    if (!input->getRect(view, true)) throw ImaError(3, "Error in copying buffer", ima_pad_op_t::kImaPadOpTFile, 293);
  }
}

// Other sample types need their own line here, as the definitions are not in the header.
template class ImaPadOpT<unsigned char>;
template class ImaPadOpT<short>;
template class ImaPadOpT<unsigned short>;
template class ImaPadOpT<float>;
