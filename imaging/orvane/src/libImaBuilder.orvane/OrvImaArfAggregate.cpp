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
  params.passes.clear();
  params.lpfSigma = given.value;
  params.lpfSize = given.shortValues[0];
  params.blockSize = given.shortValues[1];
  params.minValue = given.shortValues[2];
  params.maxValue = given.shortValues[3];
  for (const OrvArfPass &from : given.passes) {
    ImaArfPass pass;
    pass.dir = static_cast<ImaArfDirection>(from.direction);
    pass.maxGradient = from.shortValues[0];
    pass.nGradientStops = from.doubleValues[0];
    pass.stopValue = from.shortValues[1];
    pass.lowGradientThreshold = from.shortValues[2];
    pass.highGradientThreshold = from.shortValues[3];
    pass.maxBlurring = from.doubleValues[1];
    pass.minBlurring = from.doubleValues[2];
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
        const ImaArfParams params = orv_ima_arf_aggregate::operationParams(arf.params);
        return new ImaArfOperationT<short>(DroskSmartPtr<ImaTransform>(), table, &params);
      });
}

DroskSmartPtr<ImaTransform> OrvImaArfAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaArfAggregate(*this));
}
