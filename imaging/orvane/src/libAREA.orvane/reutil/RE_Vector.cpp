/*
 * Builds index-ranged vectors, zero-filled or from text; the reader sets the members only after
 * the whole range has parsed.
 */
#include "RE_Vector.h"

#include "RE_TextTokens.h"

RE_Vector::RE_Vector(std::int32_t first, std::int32_t last) : first_(first), last_(last) {
  if (last >= first) values_.assign(static_cast<std::size_t>(std::int64_t{last} - first + 1), 0.0);
}

bool RE_Vector::read(std::istream &in) {
  *this = RE_Vector();
  std::int32_t first = 0;
  std::int32_t last = 0;
  if (!RE_ReadInteger(in, first) || !RE_ReadInteger(in, last) || last < first) return false;
  // Widened before the subtraction, so that bounds far apart can't overflow 32 bits.
  const std::int64_t count = std::int64_t{last} - first + 1;
  std::vector<double> values;
  if (!RE_ReadReals(in, count, values)) return false;
  first_ = first;
  last_ = last;
  values_ = std::move(values);
  return true;
}
