/*
 * Writes a tile id as text, grid place before resolution.
 */
#include "ImaTileId.h"

#include <ostream>

std::ostream &operator<<(std::ostream &stream, const ImaTileId &id) {
  return stream << '<' << id.column << ',' << id.row << ',' << id.width << ',' << id.height << '>';
}
