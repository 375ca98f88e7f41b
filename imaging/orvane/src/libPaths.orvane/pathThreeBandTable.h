// A three-band table capability's table as the balance steps read it:
// entries per band, bands and the first entry (null: no table).
#pragma once

#include <cstdint>

#include "Orv3BandLutCapability.h"
#include "OrvSCPLutCapability.h"

inline void pathThreeBandTable(Orv3BandLutCapability &capability, std::int32_t &bins, std::int32_t &bands,
                               const std::int16_t *&table) {
  bins = 0;
  bands = 0;
  table = nullptr;
  Orv3BandLutCapabilityImpl *impl = capability.getImpl();
  if (impl == nullptr || !impl->m_pLutParams) return;
  bins = impl->m_pLutParams->numLut;
  bands = impl->m_pLutParams->numBands;
  table = impl->m_pLutParams->pLut.get();
}

// Band `band` of `value` through the table, the value held to the table's
// entries (outside data must not index past them).
inline std::int16_t pathThroughTable(const std::int16_t *table, std::int32_t bins, std::int32_t band,
                                     std::int32_t value) {
  const std::int32_t at = value < 0 ? 0 : (value >= bins ? bins - 1 : value);
  return table[band * bins + at];
}
