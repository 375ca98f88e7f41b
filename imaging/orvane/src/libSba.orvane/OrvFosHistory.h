// One entry of the film-order history: the order statistics of one film
// (product code, generation code, and whether the order was balanced after
// the scanner tables), blended over the orders seen so far.
#pragma once

#include <cstdint>
#include <ostream>

#include "OrvObject.h"
#include "SbaRecords.h"

class OrvFosHistory : public OrvObject {
 public:
  // No usable entry: source values -1, count 0, results 0.
  OrvFosHistory();
  // The entry of the three values in the history of `sourceType`, or an
  // empty entry (count 0) of those values; a history that cannot be read
  // is the status.
  OrvFosHistory(std::int32_t sourceType, std::int16_t srcInfo1, std::int16_t srcInfo2, std::int16_t srcInfo3);
  OrvFosHistory(std::int16_t srcInfo1, std::int16_t srcInfo2, std::int16_t srcInfo3, const SbaFOSResults &results,
                std::int32_t count);
  OrvFosHistory(const OrvFosHistory &other);
  OrvFosHistory &operator=(const OrvFosHistory &other);
  ~OrvFosHistory() override;

  // Blends the entry into the history of `sourceType` and stores the
  // history in the cache. The read, the merge and the store happen under
  // one process-wide lock, so two orders finishing at once both count.
  OrvErrorPtr update(std::int32_t sourceType) const;
  // A stored entry of the same film takes 40 % of its old results and
  // 60 % of the new ones (truncated toward zero) and counts one more order;
  // its ofpoMethod stays.
  static void blend(OrvFosHistory &stored, const SbaFOSResults &fresh);

  // "OrvFosHistory:" and one line per value.
  std::ostream &print(std::ostream &stream) const;

  std::int16_t m_srcInfo1 = -1;
  std::int16_t m_srcInfo2 = -1;
  std::int16_t m_srcInfo3 = -1;
  std::int32_t m_count = 0;
  SbaFOSResults m_fosResults{};
};
