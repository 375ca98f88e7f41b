/*
 * Builds the preference record from a parameter set: most fields are copied as they are, while the
 * density limits and the balance point are scaled and forced into 16 bits.
 */
#include "sbaPrefsRecordOf.h"

#include <cstring>

namespace sba_prefs_record_of {

// Truncated toward zero into the 16-bit range; not-a-number gives 0.
std::int16_t limited(double value) {
  // Not-a-number is the one value unequal to itself. It and the range are tested before the cast,
  // since converting a double that doesn't fit is undefined.
  if (!(value == value)) return 0;
  if (value >= 32767.0) return 32767;
  if (value <= -32768.0) return -32768;
  return static_cast<std::int16_t>(value);
}

}  // namespace sba_prefs_record_of

SbaPrefsRecord sbaPrefsRecordOf(const SbaParams &p, const void *sectorTable) {
  using sba_prefs_record_of::limited;
  SbaPrefsRecord prefs;
  std::memset(&prefs, 0, sizeof prefs);
  std::memcpy(prefs.fpo, p.fpo, sizeof prefs.fpo);
  std::memcpy(prefs.fpa, p.fpa, sizeof prefs.fpa);
  std::memcpy(prefs.neu, p.neu, sizeof prefs.neu);
  std::memcpy(prefs.neo, p.neo, sizeof prefs.neo);
  std::memcpy(prefs.dmd, p.dmd, sizeof prefs.dmd);
  prefs.pcls = p.pcls, prefs.pcwf = p.pcwf, prefs.ix_pcwf = p.ix_pcwf, prefs.nonFlashAdj = p.nonFlashAdj;
  prefs.fmt = p.fmt;
  // 50 rows of 83 columns make the 4150 bytes of a sector table.
  prefs.sectorRows = 50, prefs.sectorColumns = 83;
  // The guest's own address; the host keeps its low half.
  prefs.sectorTable = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(sectorTable));
  prefs.cmm = p.cmm, prefs.fog = p.fog, prefs.fxr = p.fxr, prefs.blk = p.blk, prefs.bxr = p.bxr;
  prefs.ll1 = p.ll1, prefs.ll2 = p.ll2;
  prefs.fixed140 = 140;
  prefs.mff = p.mff;
  // The limits are cut toward zero, not rounded: a product of 12.9 gives 12 and -12.9 gives -12.
  prefs.lowerLimit = limited(p.neutralUnderConstraint * p.neutralButton);
  prefs.upperLimit = limited(p.neutralOverConstraint * p.neutralButton);
  const double bp = p.neutralBalancePoint;
  // Scales by 1.73205 and rounds half away from zero, the 50000 being half the divisor: 10 gives
  // 1782050 / 100000 = 17.8, cut to 17, and -10 gives -17.
  prefs.balancePoint = limited((bp * 173205.0 + (bp < 0 ? -50000.0 : 50000.0)) / 100000.0);
  return prefs;
}
