// The graph node of an "asea" operand: a group that chains, in this order,
// the optional flare table ("aseaFlare"), the optional contrast table
// ("aseaContrast"), the optional corner-falloff correction ("aseaFalloff")
// and the Asea operation ("asea"). "output" (output point 0, the one the
// builder chains on) is the Asea operation's output; when anything runs
// before it, the picture as it enters the Asea operation is shown as
// "preAsea" (output point 1), from which the builder derives the exposure
// variants. The group holds the operand for its whole life.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "ImaTransformGroup.h"
#include "OrvAseaOperand.h"
#include "OrvOperand.h"

class OrvImaAseaAggregate : public ImaTransformGroup {
 public:
  // Never throws. Status: 105 "OrvOperandPtr is wrong type.", 202 "Failed
  // in 'new Tsc1DLutT'." or "Failed in 'new <operation>'.", 1 "Caught
  // exception."; a failed group has no alias point (members made before
  // the failure stay).
  explicit OrvImaAseaAggregate(const DroskSmartPtr<OrvOperand> &operand);
  // The member graph copied, "asea" found again; the operand shared.
  OrvImaAseaAggregate(const OrvImaAseaAggregate &other);
  ~OrvImaAseaAggregate() override;

  DroskSmartPtr<ImaTransform> clone() const override;

 private:
  DroskSmartPtr<ImaOperation> operation;
  DroskSmartPtr<OrvAseaOperand> operand;
};
