// The occurrence specification of one key step: none (occurrence 0), "*"
// (every occurrence), or indexes and ranges in the order written.
#pragma once

#include <cstdint>
#include <vector>

#include "ZnSmartPtr.h"
#include "ptstring.h"

class PmtOccurrenceSet : public ZnRefCount<ZnMutex> {
 public:
  // How many indexes one specification may name ("A[0-4294967295]" would
  // otherwise ask for billions).
  static constexpr std::size_t kMaxIndexes = 65536;

  // Cuts the bracketed specification (and what follows it) off the step
  // and reads it; false for an invalid one: "[" first, no "]", "[]", a
  // character other than digits, "-", "," and blanks (except a lone "*"),
  // a number beyond 2147483647, more than two separators in a row, a
  // separator at either end, more than kMaxIndexes indexes. An empty number
  // counts as 0; a reversed range names nothing.
  bool parse(ptstring<char> &step);
  void add(std::int32_t index);
  // 0 for no specification; otherwise the first index, -1 when none.
  std::int32_t first();
  std::int32_t next();

  bool mNone = true;
  bool mAll = false;
  bool mSingle = false;
  std::vector<std::int32_t> mIndexes;
  std::int32_t mCursor = 0;
};
