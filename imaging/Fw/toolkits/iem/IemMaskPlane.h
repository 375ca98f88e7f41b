// A byte plane of 0 and 1 elements, the result of a comparison.
#pragma once

#include "IemPlane.h"
#include "IemTPlane.h"

class IemMaskPlane : public IemPlane {
 public:
  IemMaskPlane() = default;
  // Shares the plane's data.
  explicit IemMaskPlane(const IemTPlane<unsigned char> &plane) : IemPlane(plane) {}
  ~IemMaskPlane() override;
};
