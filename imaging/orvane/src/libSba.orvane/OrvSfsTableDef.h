// One sector definition read from a text file: 24 integers, the start,
// radius, end and floor of six hue sectors. The status tells whether the
// file could be opened and read.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "OrvObject.h"

class OrvSfsTableDef : public OrvObject {
 public:
  explicit OrvSfsTableDef(const std::string &path);
  ~OrvSfsTableDef() override;

  // The six records, first sector first; zeros where nothing was read.
  const std::int16_t *records() const { return sectors; }

  std::int16_t sectors[24] = {};
};

// Reads up to six sectors of four numbers; a read that fails (anything
// short of 24 numbers) sets the definition's status to "Error reading file".
std::istream &operator>>(std::istream &is, OrvSfsTableDef &st);
