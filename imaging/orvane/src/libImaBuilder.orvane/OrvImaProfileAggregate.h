// The graph node of a "profile" operand: one ImaICCEffectOperation labelled
// "profile" over the transform of one profile, or of two joined (the first
// into the working space, the second out of it), with 8-bit output for a
// data type of exactly "U8" and 16-bit output otherwise, and a generic
// output colour space when the operand names a band count. The operand is
// not kept: the operation holds the transform.
#pragma once

#include "ImaICCXForm.h"
#include "OrvImaOperandAggregate.h"
#include "OrvProfileOperand.h"

class OrvImaProfileAggregate : public OrvImaOperandAggregate<OrvProfileOperand> {
 public:
  // 102 "Can't get Profile operand pointer" and 202 "Failed in 'new
  // ImaICCEffectOperation'." (both in "OrvImaProfileAggregate()"), the
  // errors of getXform, 1 "Caught exception." (a failing join included).
  explicit OrvImaProfileAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaProfileAggregate(const OrvImaProfileAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;

  // The transform the record describes, valid when no error is returned:
  // 1 "Unable to create ImaXformTransform for <path>" for a profile that
  // does not load, 202 "Unable to combine ICC Xforms". The intent's first
  // letter picks the ICC rendering intent: "A" absolute colorimetric, "C"
  // relative colorimetric, "S" saturation, anything else perceptual. The
  // join itself throws when the library refuses it.
  static OrvErrorPtr getXform(const OrvProfileSettings &params, ConstDroskSmartPtr<ImaICCXForm> &xform);
};
