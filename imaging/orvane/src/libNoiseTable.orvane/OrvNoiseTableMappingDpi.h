// The noise tables' mapping file ("noiseTable.map"): the rules that choose
// a table key from a scene's context values. Read as every mapping file
// is, but with its header names compared exactly and its errors and print
// in its own name.
#pragma once

#include <string>

#include "OrvMappingDpi.h"

class OrvNoiseTableMappingDpi : public OrvMappingDpi {
 public:
  explicit OrvNoiseTableMappingDpi(const std::string &path);
  OrvNoiseTableMappingDpi(const OrvNoiseTableMappingDpi &other) = default;

  OrvDPI *clone() override;
};
