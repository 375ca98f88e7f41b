/*
 * Builds the adaptive sharpening node by handing two callables to the base's buildOverTable. The
 * first turns the operand's noise levels into a lookup table, the second makes the operation from
 * that table and the operand's settings. Copies for a graph go through clone and the copy
 * constructor, which do not read the operand's tables again here.
 */
#include "OrvImaAdaptSharpAggregate.h"

#include <algorithm>
#include <new>

#include "ImaAdaptSharpOperationT.h"
#include "ImaAdaptSharpParams.h"
#include "Tsc1DLutT.h"

namespace orv_ima_adapt_sharp_aggregate {

const char *const kOrvImaAdaptSharpAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaAdaptSharp";
const char *const kFunction = "OrvImaAdaptSharpAggregate::OrvImaAdaptSharpAggregate";

// The updated noise levels the operand holds, at most its row count; none
// gives no table.
ConstDroskSmartPtr<Tsc1DLut> noiseLut(const OrvAdaptSharpOperand &operand) {
  // A negative row count is raised to zero before the cast, because as a size_t it would become
  // huge and the vector's length would win. With noiseRows 4096 and 1000 stored levels the table
  // gets 1000 entries; with noiseRows -1 it gets none.
  const auto entries = static_cast<std::int32_t>(
      std::min<std::size_t>(static_cast<std::size_t>(std::max(operand.noiseRows, 0)), operand.noiseVector.size()));
  if (entries < 1) return ConstDroskSmartPtr<Tsc1DLut>();
  return ConstDroskSmartPtr<Tsc1DLut>(
      new Tsc1DLutT<double>(const_cast<double *>(operand.noiseVector.data()), 1, entries, Tsc1DLutT<double>::copy));
}

}  // namespace orv_ima_adapt_sharp_aggregate

OrvImaAdaptSharpAggregate::OrvImaAdaptSharpAggregate(const DroskSmartPtr<OrvOperand> &source)
    : OrvImaOperandAggregate("adaptSharp") {
  using orv_ima_adapt_sharp_aggregate::kFunction;
  using orv_ima_adapt_sharp_aggregate::kOrvImaAdaptSharpAggregateFile;
  buildOverTable(source, kFunction, kOrvImaAdaptSharpAggregateFile, "ImaAdaptSharpOperationT",
                 orv_ima_adapt_sharp_aggregate::noiseLut,
                 [](OrvAdaptSharpOperand &operand, const ConstDroskSmartPtr<Tsc1DLut> &noise) {
                   const OrvAdaptSharpParams p = operand.params;
                   return new ImaAdaptSharpOperationT<short>(
                       DroskSmartPtr<ImaTransform>(), noise, p.lowGradientThreshold, p.highGradientThreshold,
                       p.maxGradient, p.sigma, p.minSharpeningFactor, p.maxSharpeningFactor, p.minSnr, p.maxSnr,
                       p.morphWindowSize, p.morphSlope, p.highPassGain, p.noiseBlockSize,
                       ImaAdaptSharpParams::calculateVariance, p.minValue, p.maxValue);
                 });
}

DroskSmartPtr<ImaTransform> OrvImaAdaptSharpAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaAdaptSharpAggregate(*this));
}
