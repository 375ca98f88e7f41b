// Evidence whose name, type and values are set from outside (by the
// collectors); updating only marks it current.
#pragma once

#include <cstdint>

#include "sdEvidence.h"

class sdSettableEvidence : public sdEvidence {
 public:
  sdSettableEvidence() = default;
  sdSettableEvidence(const char *name, std::int32_t type, std::int32_t count);
  ~sdSettableEvidence() override = default;

  void update() override { ready = true; }

  void setName(const char *name_) { name = name_; }
  void setType(std::int32_t type_) { type = type_; }
  // Drops the previous values; `count` values of 0.0 (none for a count
  // below 1).
  void setNumValues(std::int32_t count);
  // Ignores an index outside 0 .. count - 1.
  void setValue(std::int32_t index, double value);
};
