// An operation whose every output pixel depends only on the input pixels
// at the same place: a request maps to the same pixels of each input, all
// inputs must be connected and good, and the primary output offers only the
// resolutions every image input shares.
#pragma once

#include "ImaOperation.h"

class ImaPointOperation : public ImaOperation {
 public:
  ImaPointOperation(const char *inputName, const char *outputName);
  ImaPointOperation(const ImaPointOperation &other);
  ~ImaPointOperation() override;

  // ImaError 600 as the status for an unconnected or bad input, or when
  // the image inputs share no resolution.
  void setupTransform() override;
  // Exactly the requested pixels, in the input's space.
  DroskSmartPtr<ImaXyRegion> backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                     std::int32_t outputIndex, std::int32_t inputIndex) override;
};
