/*
 * Turns resampling positions into integer weights that the tile kernels scale back with a shift.
 * The constructor builds no tables: the derived class calls init with its sample range, and init
 * picks the builder by resampling type. The order inside each builder matters, since the weights
 * come from the index tables and from the fixedOne that setFixedPoint sets.
 */
#include "ImaIntResampleOp.h"

#include <cmath>

#include "ImaKernelQuantization.h"

namespace ima_int_resample_op {

// One axis of the BICUBIC tables: four weights per position and its flag.
void cubicAxis(const std::vector<std::int32_t> &indexes, std::int32_t in, std::int32_t out, std::int32_t one,
               std::vector<std::int32_t> &weights, std::vector<std::uint8_t> &nonZero) {
  weights.clear();
  nonZero.assign(static_cast<std::size_t>(out > 0 ? out : 0), 0);
  for (std::int32_t i = 0; i < out; ++i) {
    // The index names the first tap, one before floor(u).
    const double t = ImaResampleOpBase::fraction(i, in, out, indexes[i] + 1);
    double w[4];
    ImaResampleOpBase::cubicWeights(t, w);
    // floor rounds negative weights to nearest too: -3.4 becomes floor(-2.9) = -3, where adding
    // 0.5 and casting would give -2.
    for (double wk : w) weights.push_back(static_cast<std::int32_t>(std::floor(wk * one + 0.5)));
    // At t = 0 the output falls on a source sample, and the flag tells the filter to skip the
    // weights.
    nonZero[i] = t != 0;
  }
}

void linearAxis(const std::vector<std::int32_t> &indexes, std::int32_t in, std::int32_t out, std::int32_t one,
                std::vector<std::int32_t> &weights) {
  weights.clear();
  // A cast is enough to round here as long as the fraction is not negative.
  for (std::int32_t i = 0; i < out; ++i)
    weights.push_back(static_cast<std::int32_t>(ImaResampleOpBase::fraction(i, in, out, indexes[i]) * one + 0.5));
}

}  // namespace ima_int_resample_op

ImaIntResampleOp::ImaIntResampleOp(const DroskSmartPtr<Ima2DImage> &image_, std::int32_t outWidth_,
                                   std::int32_t outHeight_, std::int32_t resamplingType_)
    : ImaResampleOpBase(image_, outWidth_, outHeight_, resamplingType_) {}

ImaIntResampleOp::~ImaIntResampleOp() = default;

void ImaIntResampleOp::setFixedPoint(double minValue, double maxValue) {
  const double m = std::fabs(minValue) > std::fabs(maxValue) ? std::fabs(minValue) : std::fabs(maxValue);
  // For -32768 to 32767, m = 32768 and d = 32769, so the quotient is cut to 32767, fixedShift is
  // 14 and fixedOne 16384. The minimum of 256 for d caps fixedShift at 21.
  double d = m + 1.0;
  if (d < 256) d = 256;
  fixedShift = floorLog2(static_cast<std::int32_t>(2147483647.0 / (2 * d)));
  fixedOne = 1 << fixedShift;
}

void ImaIntResampleOp::init(IntegerKind kind, double minValue, double maxValue) {
  isNonInteger = kind == NoInteger;
  // No weights are made without firstTapIndex, and none for NEAREST either.
  if (!firstTapIndex) return;
  if (resamplingType == ImaResamplingType::BILINEAR) buildBilinearTables(minValue, maxValue);
  if (resamplingType == ImaResamplingType::BICUBIC) buildBicubicTables(minValue, maxValue);
}

void ImaIntResampleOp::buildBilinearTables(double minValue, double maxValue) {
  buildIndexTables(index, ratio < 2 ? 4 : sampleSize, ratio < 2 ? 0 : 2 * sampleSize);
  setFixedPoint(minValue, maxValue);
  ima_int_resample_op::linearAxis(index.xIndex, inWidth, outWidth, fixedOne, xWeights);
  ima_int_resample_op::linearAxis(index.yIndex, inHeight, outHeight, fixedOne, yWeights);
}

void ImaIntResampleOp::buildBicubicTables(double minValue, double maxValue) {
  buildIndexTables(index, ratio < 4 ? 4 : sampleSize, ratio < 4 ? 0 : 4 * sampleSize);
  setFixedPoint(minValue, maxValue);
  ima_int_resample_op::cubicAxis(index.xIndex, inWidth, outWidth, fixedOne, xWeights, xNonZero);
  ima_int_resample_op::cubicAxis(index.yIndex, inHeight, outHeight, fixedOne, yWeights, yNonZero);
}
