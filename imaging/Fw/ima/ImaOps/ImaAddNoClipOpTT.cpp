/*
 * Adds two images in place: addInto has input one written into the caller's buffer, fetches the
 * same rectangle of input two and stores the sums over the copied samples. describe checks types
 * and sizes before reporting input one's layout. Both take as parameters what differs between the
 * wrapping and the clipped form, so a derived class can reuse them with its own error lines and
 * bounds.
 */
#include "ImaAddNoClipOpTT.h"

#include <algorithm>
#include <typeinfo>

#include "ImaError.h"
#include "ImaPlaneView.h"
#include "imaCountedView.h"

namespace ima_add_no_clip_op_tt {

const char *const kImaAddNoClipOpTTFile = "fw/ima/imaops/inc/ImaAddOp";

}  // namespace ima_add_no_clip_op_tt

template <class T1, class T2>
ImaAddNoClipOpTT<T1, T2>::ImaAddNoClipOpTT(const DroskSmartPtr<Ima2DImage> &input1_,
                                           const DroskSmartPtr<Ima2DImage> &input2_, bool broadcast_)
    : input1(input1_), input2(input2_), broadcast(broadcast_) {}

template <class T1, class T2>
ImaAddNoClipOpTT<T1, T2>::~ImaAddNoClipOpTT() = default;

template <class T1, class T2>
bool ImaAddNoClipOpTT<T1, T2>::describe(ImaOutputInfo &info, const std::int32_t (&lines)[4]) {
  using ima_add_no_clip_op_tt::kImaAddNoClipOpTTFile;
  // A missing image, or one with no data organisation, is handled first because the checks below
  // dereference both.
  for (const Ima2DImage *image : {input1.get(), input2.get()})
    if (image == nullptr || image->dataOrg().isNull()) return fillOutputInfoFromImage(info, nullptr);
  const auto refuse = [&](std::uint32_t code, const char *message, std::int32_t line) {
    status = ImaError(code, message, kImaAddNoClipOpTTFile, line);
    info.setError(status);
    return false;
  };
  if (input2->dataOrg()->getDataType() != ImaDataType(typeid(T2), sizeof(T2)))
    return refuse(603, "Input2 data type does not match the expected type", lines[0]);
  if (input1->dataOrg()->getDataType() != ImaDataType(typeid(T1), sizeof(T1)))
    return refuse(603, "Input1 data type does not match the expected type", lines[1]);
  if (input1->imageRect().width != input2->imageRect().width)
    return refuse(602, "Widths of inputs are not equal", lines[2]);
  if (input1->imageRect().height != input2->imageRect().height)
    return refuse(602, "Heights of inputs are not equal", lines[3]);
  return fillOutputInfoFromImage(info, input1.get());
}

template <class T1, class T2>
bool ImaAddNoClipOpTT<T1, T2>::outputInfo(ImaOutputInfo &info, int) {
  return describe(info, {97, 107, 114, 122});
}

template <class T1, class T2>
void ImaAddNoClipOpTT<T1, T2>::addInto(ImaRectBuffer &buffer, bool clip, std::int32_t low, std::int32_t high) {
  using ima_add_no_clip_op_tt::kImaAddNoClipOpTTFile;
  const ImaRect rect = buffer.getRect();
  if (rect.isEmpty()) return;
  if (input1.isNull() || input2.isNull())
    throw ImaError(3, "The op does not refer to any Ima2DImage", kImaAddNoClipOpTTFile, __LINE__);
  if (!input1->getRect(imaCountedView(buffer), true))
    throw ImaError(3, "Error in copying buffer", kImaAddNoClipOpTTFile, __LINE__);
  const DroskSmartPtr<ImaRectBuffer> second = input2->getData(rect, false);
  // Both planes are walked from (0, 0) over the size of rect, so input two's buffer must cover
  // exactly the same rectangle.
  if (second.isNull() || second->getRect() != rect)
    throw ImaError(3, "Error in copying buffer", kImaAddNoClipOpTTFile, __LINE__);
  const std::int32_t bands1 = buffer.getDataOrg()->numBands, bands2 = second->getDataOrg()->numBands;
  // With three bands against one, broadcast adds plane 0 of input two to bands 0 to 2; without it
  // bands is 1, and bands 1 and 2 keep the samples copied from input one.
  const bool spread = broadcast && bands2 == 1;
  const std::int32_t bands = spread ? bands1 : std::min(bands1, bands2);
  for (std::int32_t b = 0; b < bands; ++b) {
    const ImaPlaneView<T1> out(buffer, b);
    const ImaPlaneView<T2> in(*second, spread ? 0 : b);
    for (std::int32_t y = 0; y < rect.height; ++y)
      for (std::int32_t x = 0; x < rect.width; ++x) {
        T1 &sample = out.at(x, y);
        // Two shorts sum to between -65536 and 65534, so 32 bits cannot overflow. Unclipped, 32767
        // + 1 is stored as -32768; with high at 32767 it stays 32767.
        std::int32_t sum = static_cast<std::int32_t>(sample) + static_cast<std::int32_t>(in.at(x, y));
        if (clip) sum = sum > high ? high : sum < low ? low : sum;
        sample = static_cast<T1>(sum);
      }
  }
}

template <class T1, class T2>
void ImaAddNoClipOpTT<T1, T2>::genRect(ImaRectBuffer &buffer, int) {
  addInto(buffer, false, 0, 0);
}

// The member definitions sit in this source file, so another pair of sample types needs its own
// instantiation here.
template class ImaAddNoClipOpTT<short, short>;
