// What the colour-shift operations ("ColorShift", "ColorShiftByte" and the
// unregistered short form) share: the "shifts" (one constant per band,
// missing ones 0), "clip" and "normalized" attributes, and the kernel for
// a tile of T samples: the constants scaled by the colour space's maximum
// when normalized and rounded to the samples' type, or the input passed
// through when every one comes out 0.
#pragma once

#include <vector>

#include "ImaPointOperation.h"
#include "ImaSimpleAttribute.h"

class ImaColorShiftOperationBase : public ImaPointOperation {
 public:
  ~ImaColorShiftOperationBase() override;

  void setupTransform() override;

  // "normalized" and four equal shifts.
  void setShift(bool normalized, double shift);
  void setShifts(bool normalized, double s0, double s1, double s2, double s3);
  const std::vector<double> &getShifts() const { return shiftsAttribute->getValue(); }

 protected:
  explicit ImaColorShiftOperationBase(const DroskSmartPtr<ImaTransform> &input);
  ImaColorShiftOperationBase(const ImaColorShiftOperationBase &other);

  template <class T>
  DroskSmartPtr<ImaImageOp> makeOp(const ImaTileId &id);

  ImaSimpleAttribute<std::vector<double>> *shiftsAttribute = nullptr;
};
