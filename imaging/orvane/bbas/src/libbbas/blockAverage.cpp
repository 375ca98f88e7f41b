/*
 * Shrinks planes by averaging square blocks. One template does the arithmetic for both sample
 * types, and the image entry runs it plane by plane into a fresh image, giving errors raised on
 * the way a single source name.
 */
#include "blockAverage.h"

#include "IemError.h"
#include "IemTImage.h"
#include "iemFormat.h"

namespace block_average {

const char *const kBlockAverageFile = "aggregate";

template <class T>
void averageBlocks(IemTPlane<short> &out, const IemTPlane<T> &in, std::int32_t factor) {
  if (factor < 1 || !in.isValid())
    throw IemError(IemErrBadArgument, iemFormat("No block average by a factor of %d.", factor), kBlockAverageFile,
                   __LINE__);
  const std::int32_t rows = in.getRows() / factor, columns = in.getCols() / factor;
  if (!out.isValid())
    out = IemTPlane<short>(rows, columns);
  else if (out.getRows() != rows || out.getCols() != columns)
    throw IemError(IemErrDimensionMismatch,
                   iemFormat("A %dx%d block average does not fit a %dx%d plane.", rows, columns, out.getRows(),
                             out.getCols()),
                   kBlockAverageFile, __LINE__);
  // At a factor of 256, a block full of 32767 still fits the 32-bit sum: 65536 * 32767 =
  // 2147418112.
  const std::int32_t area = factor * factor;
  for (std::int32_t y = 0; y < rows; ++y) {
    short *target = out.getRow(y);
    for (std::int32_t x = 0; x < columns; ++x) {
      std::int32_t sum = 0;
      for (std::int32_t r = y * factor; r < y * factor + factor; ++r) {
        const T *samples = in.getRow(r) + static_cast<std::ptrdiff_t>(x) * factor;
        for (std::int32_t c = 0; c < factor; ++c) sum += samples[c];
      }
      // The division drops the fraction toward zero: a 2 x 2 block of 1, 2, 2, 2 sums to 7 and
      // gives 1.
      target[x] = static_cast<short>(sum / area);
    }
  }
}

}  // namespace block_average

void blockAverage(IemTPlane<short> &out, const IemTPlane<short> &in, std::int32_t factor) {
  block_average::averageBlocks(out, in, factor);
}

void blockAverageBytes(IemTPlane<short> &out, const IemTPlane<unsigned char> &in, std::int32_t factor) {
  block_average::averageBlocks(out, in, factor);
}

void blockAverageImage(IemImage &out, const IemImage &in, std::int32_t factor) {
  using block_average::kBlockAverageFile;
  try {
    if (factor < 1 || !in.isValid())
      throw IemError(IemErrBadArgument, iemFormat("No block average by a factor of %d.", factor), kBlockAverageFile,
                     __LINE__);
    IemTImage<short> reduced(in.getNumPlanes(), in.getRows() / factor, in.getCols() / factor);
    for (std::int32_t p = 0; p < in.getNumPlanes(); ++p) {
      // The planes of the new image already have the reduced size, so they pass the template's
      // size check and are filled in place.
      IemTPlane<short> &target = reduced.getTPlane(p);
      // Every type other than short takes the byte path.
      if (in.getType() == IemElement<short>::type)
        blockAverage(target, IemTPlane<short>(in.getPlane(p)), factor);
      else
        blockAverageBytes(target, IemTPlane<unsigned char>(in.getPlane(p)), factor);
    }
    // Assigned only after the last plane, so a failure on the way leaves the caller's image as it
    // was.
    out = reduced;
  } catch (const IemError &error) {
    // Type and message are kept; only the file and line are replaced.
    throw IemError(error.getErrorType(), error.message, kBlockAverageFile, __LINE__);
  } catch (...) {
    throw IemError(IemErrUnspecified, "Caught non-IEM exception.", kBlockAverageFile, 140);
  }
}
