/*
 * Reads an index range and its values from text, and allocates the vector only after every value
 * has parsed.
 */
#include "RE_ReadVector.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "RE_TextTokens.h"

bool RE_ReadVector(std::istream &in, RE_Vector &v) {
  v.Release();
  std::int32_t first = 0;
  std::int32_t last = 0;
  if (!RE_ReadInteger(in, first) || !RE_ReadInteger(in, last) || last < first) return false;
  // Formed in 64 bits, since a range such as -2147483648..2147483647 counts 4294967296 and would
  // overflow 32.
  const std::int64_t count = std::int64_t{last} - first + 1;
  if (count > std::numeric_limits<std::int32_t>::max()) return false;
  std::vector<double> values;
  if (!RE_ReadReals(in, static_cast<std::uint64_t>(count), values)) return false;
  v.lower = first;
  v.upper = last;
  if (v.Allocate() != 0) {
    v.Release();
    return false;
  }
  std::copy(values.begin(), values.end(), v.data);
  return true;
}
