// The profile operand's record: two profile paths, the data type and the
// rendering intent, and the colour space's band count and range.
#pragma once

#include <cstdint>
#include <string>

#include "OrvFieldVisitor.h"

struct OrvProfileSettings {
  void fields(OrvFieldVisitor &visitor) {
    visitor.text(101, profile1Path);
    visitor.text(102, profile2Path);
    visitor.text(103, dataType);
    visitor.text(104, renderIntent);
    visitor.i32(105, colorSpaceBands);
    visitor.i32(106, colorSpaceMin);
    visitor.i32(107, colorSpaceMax);
  }

  std::string profile1Path;
  std::string profile2Path;
  std::string dataType;
  std::string renderIntent;
  std::int32_t colorSpaceBands = 3;
  std::int32_t colorSpaceMin = 0;
  std::int32_t colorSpaceMax = 4095;
};
