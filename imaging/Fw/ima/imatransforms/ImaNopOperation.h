// "Nop": the input's pixels unchanged, with what the image says about
// itself restated: another colour space of as many bands ("colorSpace"),
// a coordinate space restricted to one given ("coordSpace"), or a given
// physical width and height ("width", "height"; 0 in the input's unit or
// a relative unit keeps the input's).
#pragma once

#include "DroskSmartPtr.h"
#include "ImaColorSpace.h"
#include "ImaPointOperation.h"
#include "ImaSimpleAttribute.h"
#include "ImaValue.h"
#include "ImaXyCoordSpace.h"

class ImaNopOperation : public ImaPointOperation {
 public:
  explicit ImaNopOperation(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>(),
                           const ConstDroskSmartPtr<ImaColorSpace> &colorSpace = ConstDroskSmartPtr<ImaColorSpace>());
  ImaNopOperation(const ImaNopOperation &other);
  ~ImaNopOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;

 private:
  // One side's requested extent settled against the input's extent; false
  // (with the status set) for a 0 extent in a unit that does not convert.
  bool settle(ImaValue &requested, const ImaValue &input, bool horizontal, const ImaXyCoordSpace &space,
              bool &fromInput, std::int32_t line);
};

// A coordinate-space attribute read back from its text form ("NULL" or the
// space); it is written through the pointer's own print.
void readAttributeValue(std::istream &stream, ConstDroskSmartPtr<ImaXyCoordSpace> &value);
