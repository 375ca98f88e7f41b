// The rectangles marked for one defect kind, each with its settings. A
// capability keeps one and every operand exported from it a copy; copies
// share the settings objects, never duplicate them.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "OrvDefectRegion.h"

struct OrvDefectList {
  // Gives the entry the next identifier, writes it to `id` and appends the
  // entry. When the entry cannot be stored, `id` is -1 and the identifier
  // is given back.
  void add(std::int32_t &id, const double (&rectangle)[4], const OrvObjectPtr &settings);
  // A negative id removes the last entry; an id not in the list removes
  // nothing.
  void remove(std::int32_t id);
  // "Parameter vector, containing <n> parameters." and each entry with its
  // settings' print.
  std::ostream &print(std::ostream &stream) const;
  // "[(x0, y0), (x1, y1)]"
  static std::ostream &printRectangle(std::ostream &stream, const double (&rectangle)[4]);

  // The identifier of the next entry: from 0, never reused.
  std::int32_t listId = 0;
  std::vector<OrvDefectRegion> regions;
};
