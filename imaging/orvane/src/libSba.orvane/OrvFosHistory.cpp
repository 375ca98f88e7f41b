/*
 * Merges one order's film statistics into the stored history of its source type. The three source
 * values identify an entry; the lookup constructor copies the matching entry out of an
 * OrvFosHistoryDPI, and update puts an entry in. update works on its own loaded copy of the
 * history, changes or appends one entry and stores the whole copy back, so a load and store
 * outside updateLock could drop another order's result.
 */
#include "OrvFosHistory.h"

#include <cstddef>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "OrvFosHistoryDPI.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_fos_history {

const char *const kOrvFosHistoryFile = "src\\libSba.orvane\\OrvFosHistory";

// Serialises the read, merge and store of every history.
DroskProcessWide<DroskMutex> updateLock;

// The results as 18 values, in their order.
std::int16_t *valuesOf(SbaFOSResults &results) { return reinterpret_cast<std::int16_t *>(&results); }
const std::int16_t *valuesOf(const SbaFOSResults &results) { return reinterpret_cast<const std::int16_t *>(&results); }

}  // namespace orv_fos_history

OrvFosHistory::OrvFosHistory() = default;

OrvFosHistory::OrvFosHistory(std::int32_t sourceType, std::int16_t srcInfo1, std::int16_t srcInfo2,
                             std::int16_t srcInfo3)
    : m_srcInfo1(srcInfo1), m_srcInfo2(srcInfo2), m_srcInfo3(srcInfo3) {
  OrvFosHistoryDPI history(sourceType);
  if (history.getError() != orvNoError) {
    setStatus(history.getError());
    return;
  }
  // The found entry lives inside the local history, so it is copied out before that object goes.
  // Without a match the values from the initialiser list stay, with count 0.
  if (const OrvFosHistory *found = history.find(srcInfo1, srcInfo2, srcInfo3); found != nullptr) *this = *found;
}

OrvFosHistory::OrvFosHistory(std::int16_t srcInfo1, std::int16_t srcInfo2, std::int16_t srcInfo3,
                             const SbaFOSResults &results, std::int32_t count)
    : m_srcInfo1(srcInfo1), m_srcInfo2(srcInfo2), m_srcInfo3(srcInfo3), m_count(count), m_fosResults(results) {}

OrvFosHistory::OrvFosHistory(const OrvFosHistory &other) : OrvObject(other) { *this = other; }

// Copies the five data fields and leaves the OrvObject part of the target as it was, so assigning
// an entry does not change the target's status. The copy constructor passes the base on by itself.
OrvFosHistory &OrvFosHistory::operator=(const OrvFosHistory &other) {
  m_srcInfo1 = other.m_srcInfo1;
  m_srcInfo2 = other.m_srcInfo2;
  m_srcInfo3 = other.m_srcInfo3;
  m_count = other.m_count;
  m_fosResults = other.m_fosResults;
  return *this;
}

OrvFosHistory::~OrvFosHistory() = default;

void OrvFosHistory::blend(OrvFosHistory &stored, const SbaFOSResults &fresh) {
  // ofpoMethod is a code, not a measurement: a weighted mean of two codes could name a third,
  // unrelated one.
  constexpr int kMethod = offsetof(SbaFOSResults, ofpoMethod) / sizeof(std::int16_t);
  std::int16_t *const old = orv_fos_history::valuesOf(stored.m_fosResults);
  const std::int16_t *const now = orv_fos_history::valuesOf(fresh);
  // This needs SbaFOSResults to be 18 adjacent 16-bit values. The sum is formed in 32 bits because
  // ten times a 16-bit value does not fit in 16; the quotient always fits again. Old 100 and new
  // 200 give (400 + 1200) / 10 = 160; old -5 and new -6 give -56 / 10 = -5.
  for (int i = 0; i < 18; ++i)
    if (i != kMethod) old[i] = static_cast<std::int16_t>((4 * std::int32_t{old[i]} + 6 * std::int32_t{now[i]}) / 10);
  // The count does not enter the weights, so recent orders dominate: after three more orders an
  // old result has a share of 0.4 * 0.4 * 0.4, about 6 %.
  ++stored.m_count;
}

OrvErrorPtr OrvFosHistory::update(std::int32_t sourceType) const {
  return orvGuard({"OrvFosHistory::update", orv_fos_history::kOrvFosHistoryFile, __LINE__}, [&]() -> OrvErrorPtr {
    DroskMutexLock held(&orv_fos_history::updateLock.get());
    OrvFosHistoryDPI history(sourceType);
    // Leaving here, before store, keeps an unreadable history from being replaced by one that
    // holds just this entry.
    if (history.getError() != orvNoError) return history.getError();
    if (OrvFosHistory *stored = history.find(m_srcInfo1, m_srcInfo2, m_srcInfo3); stored != nullptr)
      blend(*stored, m_fosResults);
    else
      history.entries.push_back(*this);
    return history.store();
  });
}

std::ostream &OrvFosHistory::print(std::ostream &stream) const {
  const SbaFOSResults &r = m_fosResults;
  const auto triple = [&](const char *name, const std::int16_t (&v)[3]) {
    stream << "  m_fosResults." << name << "=[" << v[0] << ", " << v[1] << ", " << v[2] << "]\n";
  };
  stream << "OrvFosHistory:\n  m_srcInfo1=" << m_srcInfo1 << "\n  m_srcInfo2=" << m_srcInfo2
         << "\n  m_srcInfo3=" << m_srcInfo3 << "\n  m_count=" << m_count << "\n";
  triple("orderFpo", r.orderFpo);
  triple("fosOrderAvg", r.fosOrderAvg);
  triple("fosDmin", r.fosDmin);
  return stream << "  m_fosResults.gmSlope=" << r.gmSlope << "\n  m_fosResults.gmOffset=" << r.gmOffset
                << "\n  m_fosResults.illSlope=" << r.illSlope << "\n  m_fosResults.illOffset=" << r.illOffset
                << "\n  m_fosResults.theta=" << r.theta << "\n  m_fosResults.numPixels=" << r.numPixels
                << "\n  m_fosResults.gmRSquare=" << r.gmRSquare << "\n  m_fosResults.illRSquare=" << r.illRSquare
                << "\n";
}
