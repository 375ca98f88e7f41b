/*
 * Composes a one-dimensional table with the tables of an 8-bit or 16-bit lut record, in place.
 * Each case supplies a rule that gives one new entry from the curve and the old entries, and
 * rewrite runs it over every channel. The rules differ in how they scale between the table's range
 * 0..a and the record's own.
 */
#include "imaFoldLutTables.h"

#include <algorithm>
#include <cstring>

#include "ImaError.h"

namespace ima_fold_lut_tables {

const char *const kImaFoldLutTablesFile = "ImaXformCombineTransform";

// The table as a new entry for every old one, given the old entries; 8-bit
// tables keep the low byte.
template <class Entry, class Rule>
void rewrite(Entry *tables, std::size_t channels, std::size_t entries, const ImaLutCurves &curves, Rule rule) {
  // New entries are gathered here first, because a rule may read old entries at places other than
  // j; writing straight into the table would feed it changed values.
  std::vector<std::int64_t> fresh(entries);
  for (std::size_t ch = 0; ch < channels; ++ch) {
    // The curve list must not be empty, or the size less one wraps round.
    const std::vector<std::int32_t> &t = curves[std::min(ch, curves.size() - 1)];
    Entry *old = tables + ch * entries;
    for (std::size_t j = 0; j < entries; ++j) fresh[j] = rule(t, old, static_cast<std::int64_t>(j));
    for (std::size_t j = 0; j < entries; ++j) old[j] = static_cast<Entry>(fresh[j]);
  }
}

}  // namespace ima_fold_lut_tables

void imaFoldLutTables(JxLut &record, const ImaLutCurves &curves, std::int32_t a, bool tableFirst) {
  using namespace ima_fold_lut_tables;
  const std::int64_t A = a;
  if (record.kind == JxLutKind8) {
    if (tableFirst) {
      rewrite(record.mft1.inputTables, record.inputChannels, 256, curves,
              [A](const std::vector<std::int32_t> &t, const std::uint8_t *old, std::int64_t j) -> std::int64_t {
                // Both divisions round down: with A 4095, j 128 reads t[2055], and a curve value
                // of 2055 then picks old[127].
                return old[t[static_cast<std::size_t>(j * A / 255)] * 255 / A];
              });
    } else {
      rewrite(record.mft1.outputTables, record.outputChannels, 256, curves,
              [A](const std::vector<std::int32_t> &t, const std::uint8_t *old, std::int64_t j) -> std::int64_t {
                return t[static_cast<std::size_t>(old[j] * A / 255)] * 255 / A;
              });
    }
    return;
  }
  if (record.kind != JxLutKind16)
    throw ImaError(3, "Tamsor lut is neither 8 nor 12 bits", kImaFoldLutTablesFile, tableFirst ? 487 : 598);
  if (tableFirst) {
    const std::int64_t g = record.mft2.inputEntries - 1;
    rewrite(record.mft2.inputTables, record.inputChannels, record.mft2.inputEntries, curves,
            [A, g](const std::vector<std::int32_t> &t, const std::uint16_t *old, std::int64_t j) -> std::int64_t {
              // Splits the place of entry j on the curve into a whole step q and a remainder r out
              // of g. With A 255 and g 4095, j 100 gives q 6 and r 930, so t[6] and t[7] are
              // blended. A remainder means j is below g, which keeps q + 1 within the curve. The
              // table needs at least two entries, as g divides.
              const std::int64_t q = j * A / g, r = j * A % g;
              std::int64_t h = t[static_cast<std::size_t>(q)];
              if (r > 0) h = (h * (g - r) + std::int64_t{t[static_cast<std::size_t>(q + 1)]} * r + g / 2) / g;
              // Holding h to 0..A keeps p within the old table; p + 1 is read only when s is not
              // 0, and then p is below g.
              h = std::clamp<std::int64_t>(h, 0, A);
              const std::int64_t y = h * g, p = y / A, s = y % A;
              if (s == 0) return old[p];
              return (std::int64_t{old[p]} * (A - s) + std::int64_t{old[p + 1]} * s + A / 2) / A;
            });
  } else {
    rewrite(record.mft2.outputTables, record.outputChannels, record.mft2.outputEntries, curves,
            [A](const std::vector<std::int32_t> &t, const std::uint16_t *old, std::int64_t j) -> std::int64_t {
              // Scales a 16-bit entry to the nearest curve index and the result back, both
              // rounded: with A 255, 32768 reads t[128], and a value of 128 there becomes 32896.
              const std::int64_t i = (std::int64_t{old[j]} * A + 32767) / 65535;
              return (std::int64_t{t[static_cast<std::size_t>(i)]} * 65535 + A / 2) / A;
            });
  }
}
