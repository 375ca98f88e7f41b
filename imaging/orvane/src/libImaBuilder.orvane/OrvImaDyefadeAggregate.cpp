/*
 * Turns the record carried by a dyefade operand into a one-operation graph node. The constructor
 * reads the record into analysis results, maps those onto the operation's parameter struct, and
 * gives the new operation to the base class, which labels it, adds it and aliases its points. A
 * failure while building the member is left as the aggregate's status instead of being thrown, so
 * the status has to be checked before the aliases are used.
 */
#include "OrvImaDyefadeAggregate.h"

#include <new>

#include "ImaDyefadeOperationT.h"
#include "orvCreateAggregate.h"

namespace orv_ima_dyefade_aggregate {

const char *const kOrvImaDyefadeAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaDyefade";
const char *const kFunction = "OrvImaDyefadeAggregate::OrvImaDyefadeAggregate";

}  // namespace orv_ima_dyefade_aggregate

OrvErrorPtr OrvDyefadeOperand::createAggregate(const DroskSmartPtr<OrvOperand> &operand,
                                               DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<OrvDyefadeOperand, OrvImaDyefadeAggregate>(
      operand, aggregate, "OrvDyefadeOperand::createAggregate", "Operand is not Dyefade type.",
      "OrvImaDyefadeAggregate", orv_ima_dyefade_aggregate::kOrvImaDyefadeAggregateFile);
}

OrvImaDyefadeAggregate::OrvImaDyefadeAggregate(const DroskSmartPtr<OrvOperand> &source)
    : OrvImaOperandAggregate("dyefade") {
  using orv_ima_dyefade_aggregate::kFunction;
  using orv_ima_dyefade_aggregate::kOrvImaDyefadeAggregateFile;
  buildMember(source, kFunction, kOrvImaDyefadeAggregateFile, "Failed in 'new ImaDyefadeOperationT'.",
              [](OrvDyefadeOperand &dyefade) {
                // The parameters live on this lambda's stack, so the pointer given to the
                // operation is good only until the lambda returns.
                const ImaDyefadeParams params = operationParams(resultsOf(dyefade.params));
                return new (std::nothrow) ImaDyefadeOperationT<short>(DroskSmartPtr<ImaTransform>(), &params);
              });
}

DroskSmartPtr<ImaTransform> OrvImaDyefadeAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaDyefadeAggregate(*this));
}

OrvDyefadeResults OrvImaDyefadeAggregate::resultsOf(const OrvDyefadeRecord &record) {
  return OrvDyefadeResults::fromRecord(record);
}

ImaDyefadeParams OrvImaDyefadeAggregate::operationParams(const OrvDyefadeResults &r) {
  ImaDyefadeParams p;
  p.mxbModifierValue = r.mxbModifierValue;
  // The 22 values that follow the modifier, in the record's order.
  float *const block[OrvDyefadeResults::kOpParamCount] = {
      &p.autoGoRedLo, &p.autoGoGrnLo, &p.autoGoBluLo, &p.autoRedHi,   &p.autoGrnHi,   &p.autoBluHi,
      &p.param8_0,    &p.param5_2,    &p.param5_3,    &p.param5_4,    &p.variCurveR0, &p.variCurveR1,
      &p.variCurveR2, &p.variCurveR3, &p.variCurveG0, &p.variCurveG1, &p.variCurveG2, &p.variCurveG3,
      &p.variCurveB0, &p.variCurveB1, &p.variCurveB2, &p.variCurveB3};
  // Position alone decides the target: opParams[6] lands in param8_0 and opParams[10] in
  // variCurveR0, so the table must keep the record's order. Raising the count without adding
  // entries would leave null pointers to write through.
  for (std::int32_t i = 0; i < OrvDyefadeResults::kOpParamCount; ++i) *block[i] = r.opParams[i];
  // The curves bend each channel only up to its white level.
  p.variCurveRedTop = r.autoGoRedHi;
  p.variCurveGrnTop = r.autoGoGrnHi;
  p.variCurveBluTop = r.autoGoBluHi;
  p.redSlope = r.redSlope;
  p.redOffset = r.redIntercept;
  p.greenSlope = r.greenSlope;
  p.greenOffset = r.greenIntercept;
  p.blueSlope = r.blueSlope;
  p.blueOffset = r.blueIntercept;
  p.bNeutralPlusSat = r.bNeutralPlusSat;
  // The neutral pair changes name on the way: its offset becomes the black offset and its gain the
  // white gain.
  p.blackOffset = r.neutralOffset;
  p.whiteGain = r.neutralGain;
  p.neutralGamma = r.neutralGamma;
  p.toneColorFactor = r.citrasScalarFactor;
  p.satMatrixCoeff = r.matrixCoeff;
  p.minLowEndRGBMean = r.minLowEndRGBMean;
  p.gamma = r.gamma;
  p.scale = r.scale;
  return p;
}
