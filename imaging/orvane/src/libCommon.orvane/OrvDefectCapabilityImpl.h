// What a defect capability's facade asks of its implementation: the ordered
// list of rectangles, each paired with the settings current when it was
// added. The implementation is the facade's own (its `impl`), so it derives
// from the engine's root object like every other implementation.
#pragma once

#include <cstdint>

#include "OrvObject.h"

class OrvDefectCapabilityImpl : public OrvObject {
 public:
  ~OrvDefectCapabilityImpl() override = default;

  // Left, top, right, bottom. Appends a pair and writes its id.
  virtual OrvErrorPtr addRectangle(std::int32_t &id, const double (&rectangle)[4]) = 0;
  // A negative id removes the last pair; an unknown id removes nothing.
  virtual OrvErrorPtr removeRectangle(std::int32_t id) = 0;
  virtual std::int32_t getRectangleCount() = 0;
};
