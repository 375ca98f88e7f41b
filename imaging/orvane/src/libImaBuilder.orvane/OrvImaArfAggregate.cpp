/*
 * Makes the "arf" node: orvToneTableLut turns the operand's tone table into a lookup table,
 * operationParams turns its filter record into the operation's settings, and buildOverTable brings
 * both together in one operation. The operand's createAggregate is defined here too and leaves the
 * work to orvCreateAggregate, naming this node class as the one to make.
 */
#include "OrvImaArfAggregate.h"

#include <new>

#include "ImaArfOperationT.h"
#include "orvCreateAggregate.h"
#include "orvToneTableLut.h"

namespace orv_ima_arf_aggregate {

const char *const kOrvImaArfAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaArf";
const char *const kFunction = "OrvImaArfAggregate::OrvImaArfAggregate";

// The operand's filter record as the operation's settings, pass by pass in
// list order.
ImaArfParams operationParams(const OrvArfFilter &given) {
  ImaArfParams params;
  // Drops whatever passes a freshly made ImaArfParams may hold, so that three operand passes give
  // exactly three and an empty list stays empty.
  params.passes.clear();
  params.lpfSigma = given.lpfSigma;
  params.lpfSize = given.lpfSize;
  params.blockSize = given.blockSize;
  params.minValue = given.minValue;
  params.maxValue = given.maxValue;
  for (const OrvArfPass &from : given.passes) {
    ImaArfPass pass;
    // The direction is carried over by its number, so the operand's values and ImaArfDirection
    // must number the directions alike.
    pass.dir = static_cast<ImaArfDirection>(from.dir);
    pass.maxGradient = from.maxGradient;
    pass.nGradientStops = from.nGradientStops;
    pass.stopValue = from.stopValue;
    pass.lowGradientThreshold = from.lowGradientThreshold;
    pass.highGradientThreshold = from.highGradientThreshold;
    pass.maxBlurring = from.maxBlurring;
    pass.minBlurring = from.minBlurring;
    params.passes.push_back(pass);
  }
  return params;
}

}  // namespace orv_ima_arf_aggregate

OrvErrorPtr OrvArfOperand::createAggregate(const DroskSmartPtr<OrvOperand> &operand,
                                           DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<OrvArfOperand, OrvImaArfAggregate>(operand, aggregate, "OrvArfOperand::createAggregate",
                                                               "Operand is not Arf type.", "OrvImaArfAggregate",
                                                               orv_ima_arf_aggregate::kOrvImaArfAggregateFile);
}

OrvImaArfAggregate::OrvImaArfAggregate(const DroskSmartPtr<OrvOperand> &source) : OrvImaOperandAggregate("arf") {
  using orv_ima_arf_aggregate::kFunction;
  using orv_ima_arf_aggregate::kOrvImaArfAggregateFile;
  buildOverTable(
      source, kFunction, kOrvImaArfAggregateFile, "ImaArfOperationT",
      [](OrvArfOperand &arf) { return orvToneTableLut(arf.table); },
      [](OrvArfOperand &arf, const ConstDroskSmartPtr<Tsc1DLut> &table) {
        // The settings are a local passed by address, valid only until this callable returns, so
        // the operation has to take what it needs from them while it is being constructed.
        const ImaArfParams params = orv_ima_arf_aggregate::operationParams(arf.params);
        return new ImaArfOperationT<short>(DroskSmartPtr<ImaTransform>(), table, &params);
      });
}

DroskSmartPtr<ImaTransform> OrvImaArfAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaArfAggregate(*this));
}
