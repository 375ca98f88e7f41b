/*
 * Copies samples from the input into a turned or mirrored output rectangle. genRect maps the
 * request backward, fetches that input rectangle and pairs the two buffers in an
 * ImaBufferPairIter, whose starting points and strides already carry the turn. The loops then
 * simply count output rows and columns and advance both sides together. outputInfo refuses sample
 * types and band counts that this copying cannot handle.
 */
#include "ImaReorientOpT.h"

#include <cstring>
#include <string>
#include <typeinfo>

#include "ImaBufferPairIter.h"
#include "ImaError.h"
#include "imaCountedView.h"

namespace ima_reorient_op_t {

const char *const kImaReorientOpTFile = "ImaReorientOp";
const char *const kTooManyBands = "ImaReorientOp copies at most 6 bands per pixel";

}  // namespace ima_reorient_op_t

template <class T>
ImaReorientOpT<T>::ImaReorientOpT(const DroskSmartPtr<Ima2DImage> &input_, Orientation orientation_)
    : ImaReorientOp(input_, orientation_) {}

template <class T>
ImaReorientOpT<T>::~ImaReorientOpT() = default;

template <class T>
bool ImaReorientOpT<T>::outputInfo(ImaOutputInfo &info, int n) {
  if (!ImaReorientOp::outputInfo(info, n)) return false;
  // The type is read from info, so the base must have filled it first.
  if (info.getDataType() != ImaDataType(typeid(T), sizeof(T))) {
    info.setError(ImaError(119, "input has invalid precision for Op", ima_reorient_op_t::kImaReorientOpTFile, 261));
    return false;
  }
  // The walker holds the offsets of six bands; more would read past them.
  if (info.numBands() > ImaBufferPairIter::kMaxBands) {
    info.setError(ImaError(129, ima_reorient_op_t::kTooManyBands, ima_reorient_op_t::kImaReorientOpTFile, __LINE__));
    return false;
  }
  return true;
}

template <class T>
void ImaReorientOpT<T>::genRect(ImaRectBuffer &buffer, int) {
  const ImaRect r = buffer.getRect();
  if (r.isEmpty()) return;
  if (input.isNull()) throw ImaError(3, "The op does not refer to any Ima2DImage", ima_reorient_op_t::kImaReorientOpTFile, __LINE__);
  // Without a turn the input can write the buffer directly, and no second buffer is fetched.
  if (orientation == NOP) {
    if (!input->getRect(imaCountedView(buffer), true))
      throw ImaError(3, "Error in copying buffer", ima_reorient_op_t::kImaReorientOpTFile, __LINE__);
    return;
  }
  // For a transposing code the input rectangle has its sides exchanged: a 64 x 16 request under
  // RCW reads 16 x 64 input samples.
  const Mapping m = mapRect(r, true);
  const DroskSmartPtr<ImaRectBuffer> data = input->getData(m.rect, true);
  if (data.isNull()) throw ImaError(3, "Error in copying buffer", ima_reorient_op_t::kImaReorientOpTFile, __LINE__);
  const ImaBufferPairIter walk(*data, buffer, m.mirrorX, m.mirrorY, m.exchange);
  const ImaBufferPairIter::Side &from = walk.source, &to = walk.destination;
  // Tests the actual buffers before their band offsets are read; outputInfo saw only the
  // description.
  if (to.numBands > ImaBufferPairIter::kMaxBands || from.numBands > ImaBufferPairIter::kMaxBands)
    throw ImaError(129, ima_reorient_op_t::kTooManyBands, ima_reorient_op_t::kImaReorientOpTFile, __LINE__);
  const std::int32_t bands = to.numBands;
  // One band at a time, so that a pass stays within that band's samples instead of jumping between
  // bands for every pixel.
  if (walk.lineOrBandInterleaved) {
    for (std::int32_t b = 0; b < bands; ++b) {
      const std::uint8_t *sourceLine = from.data + from.bandOffsets[b];
      std::uint8_t *targetLine = to.data + to.bandOffsets[b];
      for (std::int32_t y = 0; y < r.height; ++y, sourceLine += from.lineStride, targetLine += to.lineStride) {
        const std::uint8_t *s = sourceLine;
        std::uint8_t *d = targetLine;
        // Strides count bytes, not samples, as the pointers are to uint8_t. memcpy moves the
        // sample's bytes unchanged and asks for no alignment.
        for (std::int32_t x = 0; x < r.width; ++x, s += from.pixelStride, d += to.pixelStride)
          std::memcpy(d, s, sizeof(T));
      }
    }
    return;
  }
  const std::uint8_t *sourceLine = from.data;
  std::uint8_t *targetLine = to.data;
  // The same copy with the bands innermost, so all samples of a pixel are moved before the next
  // pixel.
  for (std::int32_t y = 0; y < r.height; ++y, sourceLine += from.lineStride, targetLine += to.lineStride) {
    const std::uint8_t *s = sourceLine;
    std::uint8_t *d = targetLine;
    for (std::int32_t x = 0; x < r.width; ++x, s += from.pixelStride, d += to.pixelStride)
      for (std::int32_t b = 0; b < bands; ++b) std::memcpy(d + to.bandOffsets[b], s + from.bandOffsets[b], sizeof(T));
  }
}

// A further sample type must be added here to be linkable.
template class ImaReorientOpT<unsigned char>;
template class ImaReorientOpT<short>;
template class ImaReorientOpT<unsigned short>;
template class ImaReorientOpT<float>;
