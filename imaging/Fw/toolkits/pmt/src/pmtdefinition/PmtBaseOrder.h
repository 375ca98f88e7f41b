// A record of a metadata definition as the schema reader makes it. The kind
// code tells the builder what the record is: 0 element (or a complex type
// given simple content), 1 sequence, 2 choice, 4 complex type, 5 simple
// type, 6 attribute or facet.
#pragma once

#include <cstdint>

#include "ptstring.h"

class PmtBaseOrder {
 public:
  explicit PmtBaseOrder(std::int32_t kind) : kind(kind) {}
  PmtBaseOrder(const PmtBaseOrder &) = delete;
  PmtBaseOrder &operator=(const PmtBaseOrder &) = delete;
  virtual ~PmtBaseOrder() = default;

  // Only groups take children.
  virtual void addChild(PmtBaseOrder *) {}

  std::int32_t kind;
  ptstring<char> name;
  ptstring<char> brief;
  ptstring<char> detail;
};
