// The common base of the built-in resampling kernels: the geometry of one
// resize, the source-index tables, the mapping from output to input
// rectangles, the nearest-neighbour copy and the packed 14-bit weight
// tables of the 8-bit multiply-add kernel.
//
// Output pixel centres map to input positions with the centres aligned:
// output column x reads the input at u = (x + 0.5) * inWidth / outWidth -
// 0.5 (rows alike). Every table is computed in integers with 2 * outWidth
// as denominator, so no division happens per pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"
#include "ImaRect.h"
#include "ImaRectBuffer.h"
#include "ImaResamplingType.h"

class ImaResampleOpBase : public ImaImageOp {
 public:
  // Per output column (row) the input column (row) the kernel starts from,
  // with one spare 0 entry; per output column the advance of the source
  // position from the previous column, in units of the build's step, less
  // its back value (entry 0 and the spare entry 0). The built size and
  // stride say what the tables were made for.
  struct IndexTables {
    std::vector<std::int32_t> xIndex, yIndex, xStep;
    std::int32_t builtWidth = 0, builtHeight = 0, builtStride = 0;
  };

  // NEAREST tables are built at once with step pixelStride and back 0.
  ImaResampleOpBase(const DroskSmartPtr<Ima2DImage> &image, std::int32_t outWidth, std::int32_t outHeight,
                    std::int32_t resamplingType);
  ~ImaResampleOpBase() override;

  // The input rectangle an output rectangle reads: the pixels under it for
  // NEAREST, one more tap for BILINEAR and one before and two after for
  // BICUBIC, reaching up to two pixels past the image's edges. ImaError 9
  // "Resampling type <word> is not supported" for another type; ImaError 13
  // for an output size below 1.
  static ImaRect sourceRect(std::int32_t inWidth, std::int32_t inHeight, std::int32_t outWidth,
                            std::int32_t outHeight, std::int32_t type, const ImaRect &out);
  // The fraction u - index of output position i for a floor index.
  static double fraction(std::int32_t i, std::int32_t in, std::int32_t out, std::int32_t floorIndex);
  // The Catmull-Rom weights (parameter -0.5) of the taps at -1, 0, +1, +2
  // for a fraction t in [0, 1).
  static void cubicWeights(double t, double w[4]);

  // Index tables for this kernel's geometry: NEAREST the input pixel that
  // holds the centre, BILINEAR floor(u), BICUBIC floor(u) - 1 when the
  // first tap is indexed, else floor(u).
  void buildIndexTables(IndexTables &tables, std::int32_t step, std::int32_t back) const;
  // The column and row indexes alone, for kernels that walk no steps.
  void buildIndexes(IndexTables &tables) const;

  std::int32_t getResamplingType() const { return resamplingType; }
  std::int32_t getOutWidth() const { return outWidth; }
  std::int32_t getOutHeight() const { return outHeight; }
  std::int32_t getFixedOne() const { return fixedOne; }
  std::int32_t getFixedShift() const { return fixedShift; }
  const IndexTables &indexTables() const { return index; }

 protected:
  // Description steps shared by the kernels: the output size must be at
  // least 1 x 1 (ImaError `code` with `message` otherwise); when the
  // described size differs the organisation's origin goes to (0, 0); then
  // the size becomes the output size.
  bool sizeDescription(ImaOutputInfo &info, std::uint32_t code, const char *message, std::int32_t line);
  // The typed kernels' description: the image's, of sample type `type`
  // (ImaError 603 with typeMessage otherwise), a BICUBIC range in order
  // (ImaError 13 with rangeMessage otherwise), then sizeDescription with
  // ImaError 13.
  bool typedDescription(ImaOutputInfo &info, const ImaDataType &type, const char *typeMessage, bool rangeInOrder,
                        const char *rangeMessage);
  // An image of the output's size is copied into the buffer: true.
  bool copiedAtSameSize(ImaRectBuffer &buffer);
  // The buffer's rectangle clipped to the output image.
  ImaRect outputPart(const ImaRectBuffer &buffer) const;
  // The nearest-neighbour copy of T samples into the buffer.
  template <class T>
  void copyNearest(ImaRectBuffer &buffer);
  // The 14-bit tables of the packed multiply-add kernel (BILINEAR and
  // BICUBIC): index tables, one packed weight quadword (BILINEAR) or two
  // (BICUBIC) per output column and row, and the non-zero flags.
  void buildPackedTables();

  std::int32_t resamplingType;
  DroskSmartPtr<Ima2DImage> image;
  std::int32_t inWidth = 0, inHeight = 0;
  std::int32_t outWidth, outHeight;
  std::int32_t sampleSize = 1;
  std::int32_t ratio = 0;
  std::int32_t pixelStride = 0;
  IndexTables index;
  std::vector<std::uint8_t> xNonZero, yNonZero;
  // Packed 16-bit weights: (1 - w, w) pairs or (w0, w1), (w2, w3) pairs,
  // each pair repeated in both halves of its quadword.
  std::vector<std::uint64_t> xPacked, yPacked;
  std::int32_t fixedOne = 1;
  std::int32_t fixedShift = 0;
  bool firstTapIndex = true;
};
