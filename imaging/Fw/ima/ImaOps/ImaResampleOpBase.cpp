/*
 * Works out the geometry of one resize and serves the kernels derived from it. The constructor
 * reads the input's size and pixel stride and, for NEAREST, builds the index tables at once, so
 * copyNearest can run straight away; BILINEAR and BICUBIC tables come from buildPackedTables or
 * from a derived class calling buildIndexes. Indexes, fractions and source rectangles all rest on
 * the same integer centre formula, which keeps them in agreement about the input pixels a tile
 * needs. A kernel's genRect goes through copiedAtSameSize and outputPart before it reads a table.
 */
#include "ImaResampleOpBase.h"

#include <cmath>
#include <typeinfo>

#include "ImaError.h"
#include "ImaMmxPacking.h"
#include "imaCountedView.h"
#include "imaSeparablePasses.h"

namespace ima_resample_op_base {

const char *const kImaResampleOpBaseFile = "ImaResampleOp";

// floor((k * out + (2i + 1) * in) / (2 * out)) - d, exact in 64 bits.
std::int32_t centredIndex(std::int32_t i, std::int32_t in, std::int32_t out, std::int32_t k, std::int32_t d) {
  // With k = 1 the quotient is u + 1 rather than u, which keeps the numerator from going negative,
  // so the truncating division is a true floor; d then takes the 1 off again. For in = 4, out = 8,
  // i = 0, u is -0.25: 12 / 16 gives 0, less 1 is -1.
  const std::int64_t n = static_cast<std::int64_t>(k) * out + (2 * static_cast<std::int64_t>(i) + 1) * in;
  return static_cast<std::int32_t>(n / (2 * static_cast<std::int64_t>(out))) - d;
}

// The 14-bit weight of the packed kernel: floor(x * 16384 + 0.5).
std::int32_t packedWeight(double x) { return static_cast<std::int32_t>(std::floor(x * 16384.0 + 0.5)); }

// One axis of the packed tables.
void packAxis(std::int32_t type, const std::vector<std::int32_t> &indexes, std::int32_t in, std::int32_t out,
              std::vector<std::uint64_t> &packed, std::vector<std::uint8_t> &nonZero) {
  // Both vectors start afresh, so a rebuild does not append to old weights.
  packed.clear();
  nonZero.assign(static_cast<std::size_t>(out), 0);
  for (std::int32_t i = 0; i < out; ++i) {
    if (type == ImaResamplingType::BILINEAR) {
      const double t = ImaResampleOpBase::fraction(i, in, out, indexes[i]);
      // Only w is rounded and its partner is 16384 - w, so a pair sums to exactly 16384: t = 0.75
      // gives (4096, 12288). A tiny t can round to w = 0, and the flag follows w, not t.
      const auto w = static_cast<std::int32_t>(t * 16384.0 + 0.5);
      packed.push_back(packTwo16(16384 - w, w));
      nonZero[i] = w != 0;
    } else {
      // BICUBIC indexes here name the first tap, floor(u) - 1, so 1 is added back to get the floor
      // the fraction is measured from. This needs firstTapIndex to have been true when the indexes
      // were built.
      const double t = ImaResampleOpBase::fraction(i, in, out, indexes[i] + 1);
      // The vector form's own polynomial forms, each weight rounded on its
      // own: their sum can be 16383, 16384 or 16385.
      const double t2 = t * t, t3 = t2 * t;
      // Taps -1 and 0 go in the first quadword, +1 and +2 in the second. For t = 0.5 the four
      // weights are -1024, 9216, 9216 and -1024.
      packed.push_back(packTwo16(packedWeight((-t3 + 2 * t2 - t) / 2), packedWeight(1.5 * t3 - 2.5 * t2 + 1)));
      packed.push_back(packTwo16(packedWeight((-3 * t3 + 4 * t2 + t) / 2), packedWeight((t3 - t2) / 2)));
      nonZero[i] = t != 0;
    }
  }
}

}  // namespace ima_resample_op_base

using ima_resample_op_base::kImaResampleOpBaseFile;

// A null image leaves the input size at 0. The pixel stride must be read before the tables are
// built, since the NEAREST steps are multiples of it; it stays 0 when the data organisation is not
// an ImaSimpleDataOrg. The ratio is a whole-number quotient of the widths alone: 1000 to 300 gives
// 3.
ImaResampleOpBase::ImaResampleOpBase(const DroskSmartPtr<Ima2DImage> &image_, std::int32_t outWidth_,
                                     std::int32_t outHeight_, std::int32_t resamplingType_)
    : resamplingType(resamplingType_), image(image_), outWidth(outWidth_), outHeight(outHeight_) {
  if (!image.isNull()) {
    inWidth = image->imageRect().width;
    inHeight = image->imageRect().height;
    const ConstDroskSmartPtr<ImaDataOrg> org = image->dataOrg();
    sampleSize = org->getDataType().getSize();
    if (const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(org.get())) pixelStride = simple->pixelStride;
  }
  // An empty output has no ratio and no tables; the description refuses it.
  ratio = outWidth > 0 ? inWidth / outWidth : 0;
  if (resamplingType == ImaResamplingType::NEAREST) buildIndexTables(index, pixelStride, 0);
}

ImaResampleOpBase::~ImaResampleOpBase() = default;

// The numerator is exact, so a centre that falls on an input pixel gives exactly 0 and callers may
// compare the result with 0. For in = 4, out = 8, i = 0 and floor index -1 it is 12 / 16 = 0.75.
double ImaResampleOpBase::fraction(std::int32_t i, std::int32_t in, std::int32_t out, std::int32_t floorIndex) {
  const std::int64_t n =
      (2 * static_cast<std::int64_t>(i) + 1) * in - static_cast<std::int64_t>(out) * (2 * static_cast<std::int64_t>(floorIndex) + 1);
  return static_cast<double>(n) / (2.0 * out);
}

// At t = 0 the weights are 0, 1, 0, 0, so the filter returns the sample itself. The outer weights
// are negative between 0 and 1, so results can overshoot the samples and need a clamp.
void ImaResampleOpBase::cubicWeights(double t, double w[4]) {
  const double t2 = t * t, t3 = t2 * t;
  w[0] = (t * (t * (2 - t)) - t) / 2;
  w[1] = (3 * t3 - 5 * t2) / 2 + 1;
  w[2] = t * (t * (4 - 3 * t) + 1) / 2;
  w[3] = (t3 - t2) / 2;
}

void ImaResampleOpBase::buildIndexTables(IndexTables &tables, std::int32_t step, std::int32_t back) const {
  buildIndexes(tables);
  tables.xStep.assign(tables.xIndex.size(), 0);
  if (outWidth <= 0 || outHeight <= 0) return;
  // The back value takes off what a walk over the taps has already advanced. With step 3 and back
  // 6, going from index 10 to 13 leaves 9 - 6 = 3.
  for (std::int32_t i = 1; i < outWidth; ++i) tables.xStep[i] = step * (tables.xIndex[i] - tables.xIndex[i - 1]) - back;
}

void ImaResampleOpBase::buildIndexes(IndexTables &tables) const {
  using ima_resample_op_base::centredIndex;
  // The tables are filled with zeros before the size check, so an empty output still leaves valid
  // vectors with at least one entry.
  tables.xIndex.assign(static_cast<std::size_t>(outWidth > 0 ? outWidth + 1 : 1), 0);
  tables.yIndex.assign(static_cast<std::size_t>(outHeight > 0 ? outHeight + 1 : 1), 0);
  if (outWidth <= 0 || outHeight <= 0) return;
  std::int32_t k = 1, d = 1;
  // NEAREST takes the pixel holding the centre, with no half-pixel shift: for in = 10, out = 4, i
  // = 1 it is 30 / 8 = 3. The result stays below the input size.
  if (resamplingType == ImaResamplingType::NEAREST) k = d = 0;
  if (resamplingType == ImaResamplingType::BICUBIC && firstTapIndex) d = 2;
  for (std::int32_t i = 0; i < outWidth; ++i) tables.xIndex[i] = centredIndex(i, inWidth, outWidth, k, d);
  for (std::int32_t j = 0; j < outHeight; ++j) tables.yIndex[j] = centredIndex(j, inHeight, outHeight, k, d);
}

// The output rectangle must not start below 0: the divisions truncate, and equal a floor only for
// numerators that are not negative. Callers get this by passing the result of outputPart. The size
// check has to come before the lambda divides by the output size.
ImaRect ImaResampleOpBase::sourceRect(std::int32_t inW, std::int32_t inH, std::int32_t outW, std::int32_t outH,
                                      std::int32_t type, const ImaRect &out) {
  if (type < ImaResamplingType::NEAREST || type > ImaResamplingType::BICUBIC)
    throw ImaError(9, "Resampling type " + ImaResamplingType::word(type) + " is not supported", kImaResampleOpBaseFile,
                   __LINE__);
  if (outW < 1 || outH < 1)
    throw ImaError(13, "output width, height, or both cannot be < 1", kImaResampleOpBaseFile, __LINE__);
  // One axis: first and count of the input range, in 64 bits so that no
  // product of sizes overflows.
  const auto axis = [type](std::int64_t first, std::int64_t count, std::int64_t in, std::int64_t outSize,
                           std::int32_t &start, std::int32_t &length) {
    const std::int64_t two = 2 * outSize, lastNumerator = (2 * (first + count) - 1) * in;
    std::int64_t left = 0, last = 0;
    if (type == ImaResamplingType::NEAREST) {
      left = (2 * first + 1) * in / two;
      last = lastNumerator / two;
    } else {
      left = (outSize + (2 * first + 1) * in) / two - (type == ImaResamplingType::BICUBIC ? 2 : 1);
      // The outSize - 1 turns the floor into a ceiling, so a last position that falls exactly on
      // an input pixel adds no further tap; kernels must not rely on a tap of weight 0 being
      // there. For in = 4, out = 8 and the whole output, BILINEAR spans -1 to 4 and BICUBIC -2 to
      // 5.
      last = (lastNumerator + outSize - 1) / two + (type == ImaResamplingType::BICUBIC ? 1 : 0);
    }
    start = static_cast<std::int32_t>(left);
    length = static_cast<std::int32_t>(last - left + 1);
  };
  ImaRect in;
  axis(out.x, out.width, inW, outW, in.x, in.width);
  axis(out.y, out.height, inH, outH, in.y, in.height);
  return in;
}

bool ImaResampleOpBase::sizeDescription(ImaOutputInfo &info, std::uint32_t code, const char *message,
                                        std::int32_t line) {
  if (outWidth < 1 || outHeight < 1) {
    info.setError(ImaError(code, message, kImaResampleOpBaseFile, line));
    return false;
  }
  // The comparison has to come before setSize, which would make the sizes equal.
  if (info.width != outWidth || info.height != outHeight) info.setOrigin(0, 0);
  info.setSize(outWidth, outHeight);
  return true;
}

// The checks run in a fixed order, and the first that fails decides the error: image, sample type,
// BICUBIC range, then size. The range flag is ignored for the other resampling types.
bool ImaResampleOpBase::typedDescription(ImaOutputInfo &info, const ImaDataType &type, const char *typeMessage,
                                         bool rangeInOrder, const char *rangeMessage) {
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  if (info.getDataType() != type) {
    info.setError(ImaError(603, typeMessage, kImaResampleOpBaseFile, __LINE__));
    return false;
  }
  if (resamplingType == ImaResamplingType::BICUBIC && !rangeInOrder) {
    info.setError(ImaError(13, rangeMessage, kImaResampleOpBaseFile, __LINE__));
    return false;
  }
  return sizeDescription(info, 13, "output width, height, or both cannot be < 1", __LINE__);
}

// At equal sizes every centre falls on an input pixel, so resampling would change nothing. Kernels
// call this first and return on true, which means the copied samples are not clamped to a BICUBIC
// range either.
bool ImaResampleOpBase::copiedAtSameSize(ImaRectBuffer &buffer) {
  if (inWidth != outWidth || inHeight != outHeight) return false;
  if (!image->getRect(imaCountedView(buffer), true))
    throw ImaError(3, "Error in copying buffer", kImaResampleOpBaseFile, __LINE__);
  return true;
}

// Clipping keeps x and y within the index and weight tables, which start at output position 0.
ImaRect ImaResampleOpBase::outputPart(const ImaRectBuffer &buffer) const {
  return buffer.getRect().intersect(ImaRect(0, 0, outWidth, outHeight));
}

template <class T>
void ImaResampleOpBase::copyNearest(ImaRectBuffer &buffer) {
  const ImaRect r = outputPart(buffer);
  if (r.isEmpty()) return;
  const std::vector<std::int32_t> &xs = index.xIndex, &ys = index.yIndex;
  // Indexes never decrease along an axis, so the first and last table entries bound all those
  // between. For in = 8, out = 4 the indexes are 1, 3, 5, 7, and output columns 1 to 2 span input
  // 3 to 5.
  const ImaRect spanned = ImaRect::fromCorners({xs[r.x], ys[r.y]}, {xs[r.right()], ys[r.bottom()]});
  const DroskSmartPtr<ImaRectBuffer> data = image->getData(spanned, true);
  if (data.isNull()) throw ImaError(3, "Error in copying buffer", kImaResampleOpBaseFile, __LINE__);
  // The type is checked before the samples are addressed as T.
  if (data->getDataOrg()->getDataType() != ImaDataType(typeid(T), sizeof(T)))
    throw ImaError(119, "Type of ImaRectBufferPtr does not match template type", kImaResampleOpBaseFile, __LINE__);
  const ima_separable_passes::Samples<T> in(*data), out(buffer);
  const ImaRect &b = buffer.getRect();
  const std::int32_t bands = buffer.getDataOrg()->numBands;
  for (std::int32_t band = 0; band < bands; ++band) {
    const T *from = in.bandStart(*data, band);
    T *to = out.bandStart(buffer, band);
    for (std::int32_t y = r.y; y <= r.bottom(); ++y) {
      // Table entries are input image positions, so the spanned rectangle's origin is taken off to
      // address the fetched data; the output is offset by its own buffer's origin in the same way.
      const T *row = from + static_cast<std::ptrdiff_t>(ys[y] - spanned.y) * in.line;
      T *target = to + static_cast<std::ptrdiff_t>(y - b.y) * out.line;
      for (std::int32_t x = r.x; x <= r.right(); ++x)
        target[static_cast<std::ptrdiff_t>(x - b.x) * out.pixel] =
            row[static_cast<std::ptrdiff_t>(xs[x] - spanned.x) * in.pixel];
    }
  }
}

void ImaResampleOpBase::buildPackedTables() {
  fixedOne = 16384;
  fixedShift = 14;
  if (resamplingType == ImaResamplingType::BILINEAR) {
    // The ratio limits, 2 here and 4 for BICUBIC, are the tap counts, and match the test by which
    // the packed kernel's genRect chooses between whole-row and per-column vertical passes.
    buildIndexTables(index, ratio < 2 ? 8 : pixelStride, ratio < 2 ? 0 : 2 * pixelStride);
  } else if (resamplingType == ImaResamplingType::BICUBIC) {
    // This must be set before the indexes are built, because packAxis assumes first-tap indexes.
    firstTapIndex = true;
    buildIndexTables(index, ratio < 4 ? 8 : pixelStride, ratio < 4 ? 0 : 4 * pixelStride);
  } else {
    return;
  }
  if (outWidth < 1 || outHeight < 1) return;
  ima_resample_op_base::packAxis(resamplingType, index.xIndex, inWidth, outWidth, xPacked, xNonZero);
  ima_resample_op_base::packAxis(resamplingType, index.yIndex, inHeight, outHeight, yPacked, yNonZero);
}

// The template's body is in this source file, so each sample type a kernel copies needs its own
// instantiation here.
template void ImaResampleOpBase::copyNearest<unsigned char>(ImaRectBuffer &);
template void ImaResampleOpBase::copyNearest<short>(ImaRectBuffer &);
template void ImaResampleOpBase::copyNearest<unsigned short>(ImaRectBuffer &);
template void ImaResampleOpBase::copyNearest<float>(ImaRectBuffer &);
