// The graph node of an "area" operand (automatic red-eye). With the
// operand's detection flag set, red eyes are found while rendering: a
// detection node "areaDetect" hands its list to a correction node
// "areaCorrect", both reading the group's one input "in"; the output is
// "out". With the flag clear the operand's own red eyes and correction
// levels go into one correction node "areaCorrect", shown as
// "correctInput" and "output".
//
// The red-eye parameter set belongs to the capability's parameter file;
// the operand keeps that file alive, and the group (and every copy) keeps
// the operand, so the nodes' borrowed set lives as long as the graph.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "ImaRedEyeDefect.h"
#include "ImaTransformGroup.h"
#include "OrvAreaDefect.h"
#include "OrvOperand.h"

class OrvImaAreaAggregate : public ImaTransformGroup {
 public:
  // Never throws. Status: 105 "OrvOperandPtr is wrong type.", 202 "Failed
  // in 'new <operation>'.", 1 "Caught exception."; a failed group has no
  // alias point.
  explicit OrvImaAreaAggregate(const DroskSmartPtr<OrvOperand> &operand);
  // The member graph copied, its members found again by label; the operand
  // shared.
  OrvImaAreaAggregate(const OrvImaAreaAggregate &other);
  ~OrvImaAreaAggregate() override;

  DroskSmartPtr<ImaTransform> clone() const override;

  // The operand's red eye as the red-eye nodes take it.
  static ImaRedEyeDefect convert(const OrvAreaDefect &defect);

  const DroskSmartPtr<ImaOperation> &getCorrection() const { return correction; }
  const DroskSmartPtr<ImaOperation> &getDetection() const { return detection; }

 private:
  DroskSmartPtr<ImaOperation> correction;
  DroskSmartPtr<ImaOperation> detection;
  DroskSmartPtr<OrvOperand> operand;
};
