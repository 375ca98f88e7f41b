/*
 * Tone-maps luminance without passing its texture through the table. imaToneNeutralPlanes hands
 * genRect's lambda the picture as planes, and the lambda rewrites plane 0 and leaves the others
 * alone. outputInfo checks the sample type, while the tone table is checked in genRect.
 */
#include "ImaPfdOp.h"

#include <algorithm>
#include <cstdint>

#include "ImaError.h"
#include "Tsc1DLutT.h"
#include "imaToneNeutralPlanes.h"
#include "shastaPfdBridge.h"

namespace ima_pfd_op {

const char *const kImaPfdOpFile = "imaext/h/ImaPfdOp";

}  // namespace ima_pfd_op

// The record is copied, so the caller's may go out of scope afterwards, as the local one in
// ImaPfdOperationT::determineOp does.
template <class T>
ImaPfdOp<T>::ImaPfdOp(const DroskSmartPtr<Ima2DImage> &image_, const ConstDroskSmartPtr<Tsc1DLut> &toneLut_,
                      const PfdParams *params_)
    : image(image_), toneLut(toneLut_), params(params_ != nullptr ? *params_ : PfdParams()) {}

template <class T>
ImaPfdOp<T>::~ImaPfdOp() = default;

template <class T>
bool ImaPfdOp<T>::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  if (info.getDataType() != ImaDataType::Short) {
    info.setError(ImaError(603, "Input image data type does not match template data type in ImaPfdOp::outputInfo()",
                           ima_pfd_op::kImaPfdOpFile, __LINE__));
    return false;
  }
  return true;
}

template <class T>
bool ImaPfdOp<T>::acceptsBuffer(const ImaRectBuffer &buffer, int n) {
  return !image.isNull() && imaToneAcceptsBuffer(*this, *image, buffer, n);
}

template <class T>
void ImaPfdOp<T>::genRect(ImaRectBuffer &buffer, int) {
  using ima_pfd_op::kImaPfdOpFile;
  if (image.isNull()) throw ImaError(3, "The op does not refer to any Ima2DImage", kImaPfdOpFile, __LINE__);
  const auto *table = dynamic_cast<const Tsc1DLutT<short> *>(toneLut.get());
  // A null pointer fails the cast just as a wrong entry type does. At least one entry is needed so
  // that last is not below first, which std::clamp requires.
  if (table == nullptr || table->numChannels < 1 || table->numEntries < 1)
    throw ImaError(13, "toneLutPtr is NULL or holds no signed 16-bit entries.", kImaPfdOpFile, __LINE__);
  imaToneNeutralPlanes(
      *image, buffer, "The Pfd op can only produce entire images.", kImaPfdOpFile, [&](IemTImage<short> &planes) {
        IemTPlane<short> luminance(planes.getPlane(0));
        // Both work planes take the luminance's size, so one x and y index all three in the loop
        // below.
        IemTPlane<short> pedestal(luminance.getRows(), luminance.getCols());
        IemTPlane<short> texture(luminance.getRows(), luminance.getCols());
        shastaSplitPedestal(params, nullptr, luminance, pedestal, texture);
        // A pedestal outside the table takes its nearest entry.
        const short *tone = table->channel(0);
        // With firstIndex 0 and 4096 entries, last is 4095: a pedestal of 5000 reads entry 4095
        // and one of -3 reads entry 0.
        const std::int32_t first = table->firstIndex, last = first + table->numEntries - 1;
        for (std::int32_t y = 0; y < luminance.getRows(); ++y) {
          short *l = luminance.getRow(y);
          const short *p = pedestal.getRow(y), *t = texture.getRow(y);
          for (std::int32_t x = 0; x < luminance.getCols(); ++x) {
            // Summed in 32 bits and then held to the short range: tone 32000 plus texture 1000 is
            // 33000, stored as 32767 instead of wrapping negative.
            const std::int32_t mapped = tone[std::clamp<std::int32_t>(p[x], first, last) - first] + t[x];
            l[x] = static_cast<short>(std::clamp(mapped, -32768, 32767));
          }
        }
      });
}

template class ImaPfdOp<short>;
