// The fixed texts and codes by which the look-up tables, matrices and
// kernels differ.
#pragma once

#include <cstdint>

struct OrvTableTexts {
  const char *className;            // "OrvLut"
  const char *unknownName;          // name of a default-constructed operand
  std::int32_t knownType;           // 806
  std::int32_t unknownType;         // 807
  std::int32_t groupCodeBase;       // group code of the unsigned 8-bit table
  const char *emptyFunction;        // "OrvLut::OrvLut"
  const char *emptyMessage;         // "lut data empty (NULL)"
  const char *constructorFunction;  // failed allocation in a constructor from data
  const char *copyFunction;         // failed allocation in the copy constructor
  const char *dupFunction;
  const char *dupMessage;
  const char *resizeFunction;
  const char *printFunction;
  const char *printMessage;
  const char *file;
};
