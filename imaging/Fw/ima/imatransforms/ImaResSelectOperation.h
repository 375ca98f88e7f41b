// "Res Select": passes its input through unchanged but offers exactly one
// of the input's resolutions, already selected: a fixed pixel size, the
// largest or the smallest, or a place in the list ordered by area.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaPointOperation.h"
#include "ImaSimpleAttribute.h"
#include "ImaTileId.h"
#include "ImaXyCoordSpace.h"

class ImaResSelectOperation : public ImaPointOperation {
 public:
  explicit ImaResSelectOperation(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>());
  ImaResSelectOperation(const ImaResSelectOperation &other);
  ~ImaResSelectOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaResSelectOperation"; }
  // Publishes the chosen resolution; a choice the input cannot give
  // becomes the status (600).
  void setupTransform() override;
  // The input's tile of the same pixels, unchanged.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;

 private:
  // Each returns false with the status set when the input cannot give the
  // resolution asked for.
  bool selectFixed(ImaXyCoordSpace &space, const ImaXyCoordSpace &in, std::int32_t x, std::int32_t y);
  bool selectRelative(ImaXyCoordSpace &space, const ImaXyCoordSpace &in, std::int32_t rel);
  bool selectExtreme(ImaXyCoordSpace &space, const ImaXyCoordSpace &in, std::int32_t rel);
};
