/*
 * Builds the input block in three steps: clamp the rectangle to the image, fetch only that clamped
 * part, then spread it over a new block of the full size. The column offsets are worked out once
 * and serve every row, while the row offset is clamped again for each output line. Samples go
 * across one by one, except that a source laid out like the block has its inner run copied with
 * memcpy.
 */
#include "imaEdgeExtendedInput.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "ImaError.h"
#include "imaSeparablePasses.h"

namespace ima_edge_extended_input {

const char *const kImaEdgeExtendedInputFile = "ImaResampleOp";

std::int32_t clampTo(std::int32_t v, std::int32_t first, std::int32_t last) {
  return v < first ? first : (v > last ? last : v);
}

}  // namespace ima_edge_extended_input

template <class T>
DroskSmartPtr<ImaRectBuffer> imaEdgeExtendedInput(Ima2DImage &image, const ImaRect &rect) {
  using ima_edge_extended_input::clampTo;
  using ima_edge_extended_input::kImaEdgeExtendedInputFile;
  // The clamping below needs at least one valid column and row, so empty rectangles are refused
  // first.
  const ImaRect &whole = image.imageRect();
  if (whole.isEmpty() || rect.isEmpty())
    throw ImaError(3, "An empty image or rectangle has no samples to resample", kImaEdgeExtendedInputFile, __LINE__);
  const ImaDataType type(typeid(T), sizeof(T));
  if (image.dataOrg()->getDataType() != type)
    throw ImaError(119, "Type of ImaRectBufferPtr does not match template type", kImaEdgeExtendedInputFile, __LINE__);
  // Both ends are inclusive, hence the + 1 in the widths below. With image columns 0 to 9 and a
  // rectangle over -2 to 2, x0 is 0 and x1 is 2.
  const std::int32_t x0 = clampTo(rect.x, whole.x, whole.right()), x1 = clampTo(rect.right(), whole.x, whole.right());
  const std::int32_t y0 = clampTo(rect.y, whole.y, whole.bottom()),
                     y1 = clampTo(rect.bottom(), whole.y, whole.bottom());
  const DroskSmartPtr<ImaRectBuffer> source = image.getData(ImaRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1), true);
  if (source.isNull()) throw ImaError(3, "Error in copying buffer", kImaEdgeExtendedInputFile, __LINE__);
  // The delivered buffer is checked as well as the image, because its bytes are what gets read as
  // T below.
  if (source->getDataOrg()->getDataType() != type)
    throw ImaError(119, "Type of ImaRectBufferPtr does not match template type", kImaEdgeExtendedInputFile, __LINE__);
  const std::int32_t bands = source->getDataOrg()->numBands;
  DroskSmartPtr<ImaRectBuffer> block(new ImaRectBuffer(rect, bands, PixelInterleaved, type));
  block->allocate();
  const ima_separable_passes::Samples<T> in(*source);
  std::vector<const T *> bandStarts;
  for (std::int32_t b = 0; b < bands; ++b) bandStarts.push_back(in.bandStart(*source, b));
  // Offsets in T samples from the first fetched column. For rectangle columns -2 to 2 over x0 = 0
  // and x1 = 2 they are 0, 0, 0, 1, 2 times in.pixel, so the edge sample repeats.
  std::vector<std::ptrdiff_t> columns(static_cast<std::size_t>(rect.width));
  for (std::int32_t x = 0; x < rect.width; ++x)
    columns[x] = static_cast<std::ptrdiff_t>(clampTo(rect.x + x, x0, x1) - x0) * in.pixel;
  // Pixel-interleaved input copies its inner run of each line in one piece.
  bool packed = in.pixel == bands;
  // One memcpy can serve all bands only if they are adjacent, in order and without padding between
  // pixels, as in the block.
  for (std::int32_t b = 1; b < bands; ++b) packed = packed && bandStarts[b] == bandStarts[0] + b;
  const std::int32_t innerFirst = x0 - rect.x, innerCount = x1 - x0 + 1;
  T *out = reinterpret_cast<T *>(block->data());
  for (std::int32_t y = 0; y < rect.height; ++y) {
    // Rows beyond the fetched part clamp to its first or last line, which is then read again.
    const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(clampTo(rect.y + y, y0, y1) - y0) * in.line;
    for (std::int32_t b = 0; b < bands; ++b) {
      const T *from = bandStarts[b] + row;
      T *to = out + b;
      for (std::int32_t x = 0; x < rect.width; ++x) {
        // Skips the columns that memcpy fills. The jump can end at rect.width when nothing lies to
        // the right, so the index is tested again before the write.
        if (packed && x == innerFirst) x += innerCount;
        if (x < rect.width) to[static_cast<std::ptrdiff_t>(x) * bands] = from[columns[x]];
      }
    }
    if (packed)
      std::memcpy(out + static_cast<std::ptrdiff_t>(innerFirst) * bands, bandStarts[0] + row,
                  sizeof(T) * static_cast<std::size_t>(innerCount) * bands);
    out += static_cast<std::ptrdiff_t>(rect.width) * bands;
  }
  return block;
}

// The template body is visible only in this source file, so other sources can link just the sample
// types instantiated here.
template DroskSmartPtr<ImaRectBuffer> imaEdgeExtendedInput<unsigned char>(Ima2DImage &, const ImaRect &);
template DroskSmartPtr<ImaRectBuffer> imaEdgeExtendedInput<short>(Ima2DImage &, const ImaRect &);
template DroskSmartPtr<ImaRectBuffer> imaEdgeExtendedInput<unsigned short>(Ima2DImage &, const ImaRect &);
template DroskSmartPtr<ImaRectBuffer> imaEdgeExtendedInput<float>(Ima2DImage &, const ImaRect &);
