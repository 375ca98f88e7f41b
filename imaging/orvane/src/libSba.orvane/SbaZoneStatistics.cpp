/*
 * Gathers the statistics a pcode asks for in one row-major walk over the sample cells. Each cell
 * is tested against the zones in order, and the items of a matching zone update their
 * accumulators. Accumulators and histograms must be reset first, which also checks the histogram
 * indices the walk relies on. Some items mark cells in the second mask plane, which mask zones
 * read, so a mark made by one zone is seen by later zones at the same cell; the order of zones and
 * items is part of the result.
 */
#include "SbaZoneStatistics.h"

#include "SbaCodes.h"
#include "SbaGridMaps.h"

namespace sba_zone_statistics {

// The order is the memory layout: plane p starts at p * cells. The channel check in `update` also
// relies on the mask planes coming after the eight value planes.
enum Plane : std::int32_t { kR, kG, kB, kN, kGM, kILL, kHue, kSat, kMask1, kMask2, kPlanes };

class ZoneRun {
 public:
  ZoneRun(SbaPcodeProgram &p, std::int16_t *planes, std::int32_t selector) : p_(p), planes_(planes), selector_(selector) {}

  std::int32_t initialise();
  std::int32_t accumulate();

 private:
  std::int16_t &at(std::int32_t plane, std::int32_t cell) { return planes_[plane * p_.cells + cell]; }
  bool contains(const SbaZone &zone, std::int32_t row, std::int32_t column);
  bool interior(std::int32_t row, std::int32_t column) const {
    return row >= 1 && row <= p_.rows - 2 && column >= 1 && column <= p_.columns - 2;
  }
  std::int32_t range(std::int32_t plane, std::int32_t row, std::int32_t column);
  void mark(std::int32_t k, bool mapS, std::int32_t cell);
  const std::int16_t *tableOf(const SbaWeightTable &t) const;
  std::int32_t tableWeight(const SbaWeightTable &t, std::int32_t rowValue, std::int32_t columnValue) const;
  std::int32_t update(SbaZoneItem &item, std::int32_t row, std::int32_t column);

  SbaPcodeProgram &p_;
  std::int16_t *planes_;
  std::int32_t selector_;
};

// Limits an index to 0 … last, so out-of-range values fall into the end cell or bin.
std::int32_t held(std::int32_t value, std::int32_t last) { return value < 0 ? 0 : value > last ? last : value; }

std::int32_t ZoneRun::initialise() {
  for (std::int32_t i = 0; i < p_.itemCount; ++i) {
    SbaZoneItem &item = p_.items[i];
    if (item.kind < 0 || item.kind > 11) return kPcodeUnknownItemKind;
    // Kinds seeking a minimum start at 32000 and those seeking a maximum at -32000; an item that
    // meets no cell keeps that start value.
    item.accumulator[0] = item.kind == 0 || item.kind == 10 ? 32000 : item.kind == 1 || item.kind == 7 ? -32000 : 0;
    item.accumulator[1] = item.accumulator[2] = 0;
    if (item.kind == 4) {
      const std::int32_t h = item.parameter[0];
      // Checked once here, so `update` can index the histogram without testing again.
      if (h < 0 || h >= p_.histogramCount || p_.histograms[h].bins == nullptr) return kPcodeBadIndex;
      for (std::int32_t b = 0; b < p_.histograms[h].count; ++b) p_.histograms[h].bins[b] = 0;
      p_.histograms[h].total = 0;
    }
  }
  return kSbaOk;
}

bool ZoneRun::contains(const SbaZone &zone, std::int32_t row, std::int32_t column) {
  if (zone.kind != 2)
    return row >= zone.firstRow && row <= zone.lastRow && column >= zone.firstColumn && column <= zone.lastColumn;
  // Masks 1 … 16 are bits 0 … 15 of the first mask plane, 17 … 32 those of the second: mask 20
  // tests bit 3 of kMask2. Other numbers match no cell.
  const std::int32_t cell = row * p_.columns + column, m = zone.mask;
  if (m >= 1 && m <= 16) return (static_cast<std::uint16_t>(at(kMask1, cell)) >> (m - 1) & 1) != 0;
  if (m >= 17 && m <= 32) return (static_cast<std::uint16_t>(at(kMask2, cell)) >> (m - 17) & 1) != 0;
  return false;
}

// Spread of a plane over the 3 by 3 cells around a position. The neighbours are read without
// bounds checks, so callers test `interior` first.
std::int32_t ZoneRun::range(std::int32_t plane, std::int32_t row, std::int32_t column) {
  std::int32_t most = -32000, least = 32000;
  for (std::int32_t dr = -1; dr <= 1; ++dr)
    for (std::int32_t dc = -1; dc <= 1; ++dc) {
      std::int32_t v = at(plane, (row + dr) * p_.columns + column + dc);
      v = v < -32000 ? -32000 : v > 32000 ? 32000 : v;
      if (v > most) most = v;
      if (v < least) least = v;
    }
  return most - least;
}

// Two numberings lead to the same bits: k = 20 gives bit 3 directly, and k = 2 gives bit 3 only
// with mapS; both are seen by mask 20. Other values of k leave the plane alone.
void ZoneRun::mark(std::int32_t k, bool mapS, std::int32_t cell) {
  std::int32_t bit = -1;
  if (k >= 17 && k <= 32) bit = k - 17;
  if (k >= 0 && k <= 14 && mapS) bit = k + 1;
  // The mark is added, as the pcode's own counting of marks expects.
  if (bit >= 0) at(kMask2, cell) = static_cast<std::int16_t>(static_cast<std::uint16_t>(at(kMask2, cell)) + (1u << bit));
}

// Null means the run has no such table; callers test this before `tableWeight`, which dereferences
// the result.
const std::int16_t *ZoneRun::tableOf(const SbaWeightTable &t) const {
  if (p_.externalTables == nullptr || t.external < 0) return nullptr;
  return p_.externalTables[t.external];
}

std::int32_t ZoneRun::tableWeight(const SbaWeightTable &t, std::int32_t rowValue, std::int32_t columnValue) const {
  // Division truncates towards zero before the offset is added. With divisor 10, offset 24 and 50
  // rows, -35 gives -3 + 24 = 21, and 900 gives 114, held to 49.
  const std::int32_t r = held(rowValue / t.rowDivisor + t.rowOffset, t.rows - 1);
  const std::int32_t k = held(columnValue / t.columnDivisor + t.columnOffset, t.columns - 1);
  return tableOf(t)[r * t.columns + k];
}

std::int32_t ZoneRun::update(SbaZoneItem &item, std::int32_t row, std::int32_t column) {
  const std::int32_t cell = row * p_.columns + column;
  std::int32_t *a = item.accumulator;
  const bool readsChannel = item.kind <= 5 || item.kind == 9;
  if (readsChannel && item.kind != 9 && (item.channel < 0 || item.channel >= kMask1)) return kPcodeBadChannel;
  const std::int32_t value = readsChannel && item.kind != 9 ? at(item.channel, cell) : 0;
  const std::int32_t n = at(kN, cell), gm = at(kGM, cell), ill = at(kILL, cell);
  const std::int32_t hue = at(kHue, cell), sat = at(kSat, cell);
  const std::int32_t *q = item.parameter;
  switch (item.kind) {
    case 0: if (value < a[0]) a[0] = value; break;
    case 1: if (value > a[0]) a[0] = value; break;
    case 2: a[0] += value; break;
    // The shift keeps the sum within 32 bits: a value of 4095 adds 524032, so 864 such cells reach
    // about 453 million.
    case 3: a[0] += (value * value) >> 5; break;
    case 4: {
      SbaHistogram &h = p_.histograms[q[0]];
      // With first 0, width 50 and 10 bins, 730 gives 14 and is counted in bin 9, while -120 is
      // counted in bin 0; `total` includes such values too.
      ++h.bins[held((value - h.first) / h.width, h.count - 1)];
      ++h.total;
      break;
    }
    case 5: {
      // Border cells lack a full neighbourhood and are skipped, as are cells whose surroundings
      // vary by more than q[0].
      if (!interior(row, column) || range(item.channel, row, column) > q[0]) break;
      if (!(q[3] < hue && hue < q[4] && q[5] < sat && sat < q[6])) break;
      const bool mapS = q[1] == 0;
      const SbaGridMaps::Map map = mapS ? SbaGridMaps::kOther : selector_ == 2 ? SbaGridMaps::kZoneV : SbaGridMaps::kUpright;
      // Cells from 864 on get weight 0 but still raise the count in a[0]; a[1] and a[2] hold the
      // sum of weights and of weighted values.
      const std::int32_t w = cell < 864 ? SbaGridMaps::weight(map, cell) : 0;
      a[0] += 1, a[1] += w, a[2] += w * value;
      if (q[2] != -1) mark(q[2], mapS, cell);
      break;
    }
    case 6: {
      if (q[0] < 0 || q[0] >= p_.weightTableCount || tableOf(p_.weightTables[q[0]]) == nullptr) return kPcodeBadIndex;
      const SbaWeightTable &t = p_.weightTables[q[0]];
      if (item.channel >= 0 && item.channel <= 5) {
        // Weights are percentages, and each cell's product is truncated on its own: -7 at 50
        // percent adds -3. Dividing the final sum instead would change results.
        a[0] += tableWeight(t, row, column) * at(item.channel, cell) / 100;
      } else if (item.channel == 10) {
        const std::int32_t w = tableWeight(t, gm, ill);
        a[0] += gm * w / 100, a[1] += w * ill / 100;
      } else {
        return kPcodeBadChannel;
      }
      break;
    }
    // The strict comparison keeps the first cell in row-major order on a tie; kind 10 does the
    // same for the minimum.
    case 7: if (n > a[0]) a[0] = n, a[1] = gm, a[2] = ill; break;
    case 8: {
      if (q[0] < 0 || q[0] >= p_.weightTableCount || tableOf(p_.weightTables[q[0]]) == nullptr) return kPcodeBadIndex;
      if (!interior(row, column) || range(kN, row, column) > q[1]) break;
      // Feature 19 is the level N must exceed; a run without it uses 0.
      const std::int32_t feature19 = p_.features != nullptr && p_.featureCount > 19 ? p_.features[19] : 0;
      if (n <= feature19 || sat >= q[2]) break;
      const std::int32_t w = tableWeight(p_.weightTables[q[0]], gm, ill);
      a[0] += gm * w / 100, a[1] += w * ill / 100, a[2] += 1;
      // Only marks from 17 up are passed on here; smaller ones become -1, which marks nothing.
      if (q[3] != 0) mark(q[3] >= 17 ? q[3] : -1, false, cell);
      break;
    }
    case 9: a[0] += 1; break;
    case 10: if (n < a[0]) a[0] = n, a[1] = gm, a[2] = ill; break;
    case 11:
      // Bounds are inclusive here, unlike the strict ones of kind 5.
      if (q[0] <= hue && hue <= q[1] && q[2] <= sat && sat <= q[3]) {
        a[0] += 1;
        if (q[4] != 0) mark(q[4], true, cell);
      }
      break;
    default: return kPcodeBadItemKind;
  }
  return kSbaOk;
}

std::int32_t ZoneRun::accumulate() {
  for (std::int32_t row = 0; row < p_.rows; ++row)
    for (std::int32_t column = 0; column < p_.columns; ++column)
      for (std::int32_t z = 0; z < p_.zoneCount; ++z) {
        SbaZone &zone = p_.zones[z];
        if (!contains(zone, row, column)) continue;
        for (std::int32_t i = 0; i < zone.itemCount; ++i) {
          // Zones name items by index, so an item listed in two zones gathers from both, and a
          // cell lying in both counts twice.
          const std::int32_t result = update(p_.items[zone.items[i]], row, column);
          if (result != kSbaOk) return result;
        }
      }
  return kSbaOk;
}

}  // namespace sba_zone_statistics

// The planes are the caller's block: marks of the items land in its tenth
// plane, as the pcode's mask zones expect.
std::int32_t SbaZoneStatistics(SbaPcodeProgram *program, const std::int16_t *planes, std::int32_t weightSelector) {
  sba_zone_statistics::ZoneRun run(*program, const_cast<std::int16_t *>(planes), weightSelector);
  const std::int32_t result = run.initialise();
  return result != kSbaOk ? result : run.accumulate();
}
