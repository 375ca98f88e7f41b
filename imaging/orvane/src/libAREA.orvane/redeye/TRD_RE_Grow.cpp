#include "TRD_RE_Grow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <new>
#include <string>

#include "RE_DetectFiles.h"
#include "RE_Parameters.h"
#include "RE_Vector.h"
#include "RE_Trunc32.h"
#include "RE_YHS.h"

namespace TRD_RE_Grow_file {

constexpr double kPi = 3.14159265358979323846;

// Products of colour differences and inverse deltas can pass 32 bits for
// very small deltas; they are formed in 64 bits and the shifts floor.
std::int64_t scaled(std::int32_t value, std::int32_t reference, std::int32_t inverse, int shift) {
  return (static_cast<std::int64_t>(value - reference) * inverse) >> shift;
}

}  // namespace TRD_RE_Grow_file

TRD_RE_Grow::TRD_RE_Grow(JImage16 *img, JImage8 *msk, std::int32_t cap, const RE_Parameters *set) {
  Reset();
  Init(img, msk, cap, set);
}

void TRD_RE_Grow::Reset() {
  parameters = nullptr;
  noThreshold = 0;
  image = nullptr;
  mask = nullptr;
  capacity = 0;
  size = 0;
  spareEntries = 8;
  regionMark = 255;
  queuedMark = 128;
  ratioSquared = 1.0;
  for (int a = 0; a < 3; ++a) {
    seedYhs[a] = 0.0;
    deltaYhs[a] = 1.0;
    sumYhs[a] = sumSqYhs[a] = 0.0;
    meanYhs[a] = 0.0;
    sigmaYhs[a] = 1.0;
    referenceYhs[a] = 0.0;
    inverseDelta[a] = 1024;
    seedFixed[a] = 0;
    referenceFixed[a] = 0;
  }
  minX = maxX = minY = maxY = 1;
  ratioLimit = 1024;
  aspect = fit = 0.0;
  sumX = sumY = sumXY = 0.0;
  meanX = meanY = 0.0;
  sumXX = sumYY = 0.0;
  meanXX = meanYY = meanXY = 0.0;
  varY = varX = covXY = 0.0;
  maxSatX = maxSatY = 0;
  maxSat = 0.0;
  listCount = 0;
  regionCount = 0;
  entries = nullptr;
  listHead = nullptr;
  regionNumber = defectNumber = 0;
  distanceNorm = 1.0;
  allocated = 0;
  nextEntryWritten = false;
}

std::int32_t TRD_RE_Grow::Init(JImage16 *img, JImage8 *msk, std::int32_t cap, const RE_Parameters *set) {
  Release();
  image = img;
  mask = msk;
  parameters = set;
  capacity = cap;
  if (mask != nullptr) {
    minX = mask->width;
    minY = mask->height;
  }
  // The seed's eight neighbours are merged behind it before the capacity
  // cuts the list, so even a capacity below 1 needs the seed's entry plus
  // the spare ones.
  const std::int64_t count = static_cast<std::int64_t>(std::max(cap, 1)) + spareEntries;
  if (count > std::numeric_limits<std::int32_t>::max()) return -1;
  entries = new (std::nothrow) RE_GrowEntry[static_cast<std::size_t>(count)]();
  if (entries == nullptr) return -1;
  allocated = static_cast<std::int32_t>(count);
  listHead = entries;
  return 0;
}

void TRD_RE_Grow::Release() {
  delete[] entries;
  entries = nullptr;
  listHead = nullptr;
  allocated = 0;
}

void TRD_RE_Grow::Set_Reference_Y(double v) {
  referenceYhs[0] = v;
  referenceFixed[0] = RE_Trunc32(v * 1024.0);
}
void TRD_RE_Grow::Set_Reference_H(double v) {
  referenceYhs[1] = v;
  referenceFixed[1] = RE_Trunc32(v * 1024.0);
}
void TRD_RE_Grow::Set_Reference_S(double v) {
  referenceYhs[2] = v;
  referenceFixed[2] = RE_Trunc32(v * 1024.0);
}
// A delta of 0 would divide by zero: that axis then weighs as much as the
// fixed point can hold.
void TRD_RE_Grow::Set_Delta_Y(double v) {
  deltaYhs[0] = v;
  inverseDelta[0] = RE_Trunc32(v != 0.0 ? 1024.0 / v : 1024.0 * 1024.0);
}
void TRD_RE_Grow::Set_Delta_H(double v) {
  deltaYhs[1] = v;
  inverseDelta[1] = RE_Trunc32(v != 0.0 ? 1024.0 / v : 1024.0 * 1024.0);
}
void TRD_RE_Grow::Set_Delta_S(double v) {
  deltaYhs[2] = v;
  inverseDelta[2] = RE_Trunc32(v != 0.0 ? 1024.0 / v : 1024.0 * 1024.0);
}
void TRD_RE_Grow::Set_Ratio(double r) {
  ratioSquared = r * r;
  ratioLimit = RE_Trunc32(r * r * 1024.0);
}

void TRD_RE_Grow::Set_Colour_Limits(const RE_Parameters &p, const double *referenceYhs) {
  Set_Delta_Y(p.Y_delta);
  Set_Delta_H(p.H_delta);
  Set_Delta_S(p.S_delta);
  Set_Reference_Y(referenceYhs[0]);
  Set_Reference_H(referenceYhs[1]);
  Set_Reference_S(referenceYhs[2]);
}

void TRD_RE_Grow::setSeedColor(double Y, double H, double S) {
  seedYhs[0] = Y;
  seedYhs[1] = H;
  seedYhs[2] = S;
  for (int a = 0; a < 3; ++a) seedFixed[a] = RE_Trunc32(1024.0 * seedYhs[a]);
}

std::int32_t TRD_RE_Grow::Calculate_Color_Distance_Ratio_Int(std::int32_t x, std::int32_t y) const {
  using TRD_RE_Grow_file::scaled;
  const RE_YHSInt c = RGB_To_YHS_Int(image->at(x, y, 1), image->at(x, y, 2), image->at(x, y, 3), parameters->MaxValue);
  if (parameters->REColor.Lookup_Fixed(c.Y, c.H, c.S) == 0.0) return -1;
  const std::int32_t v[3] = {c.Y, c.H, c.S};
  std::int64_t e = 0, s = 0;
  for (int a = 0; a < 3; ++a) {
    const std::int64_t r = scaled(v[a], referenceFixed[a], inverseDelta[a], 15);
    const std::int64_t d = scaled(v[a], seedFixed[a], inverseDelta[a], 14);
    e += r * r;
    s += d * d;
  }
  e = (e + 127) >> 8;
  if (e == 0) e = 1;
  return static_cast<std::int32_t>(std::min<std::int64_t>(s / e, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t TRD_RE_Grow::Add_Neighbor_To_List(std::int32_t x, std::int32_t y, RE_GrowEntry *destination) {
  const std::int32_t ratio = Calculate_Color_Distance_Ratio_Int(x, y);
  if (ratio == -1 || (noThreshold == 0 && ratio >= ratioLimit)) return 0;
  *destination = RE_GrowEntry{ratio, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  return 1;
}

void TRD_RE_Grow::Seed(std::int32_t x, std::int32_t y) {
  const RE_YHS c = RGB_To_YHS(image->at(x, y, 1), image->at(x, y, 2), image->at(x, y, 3), parameters->MaxValue);
  setSeedColor(c.Y, c.H, c.S);
  entries[0] = RE_GrowEntry{0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  listHead = entries;
  listCount = 1;
  regionCount = 0;
  Add_Next_Neighbor_To_Region();
}

// The exchange sort keeps the order the detector's training saw, which is
// not the scan order for equal ratios.
void TRD_RE_Grow::sortNew(RE_GrowEntry *fresh, std::int32_t t) const {
  for (std::int32_t i = 0; i + 1 < t; ++i)
    for (std::int32_t k = i + 1; k < t; ++k)
      if (fresh[k].value < fresh[i].value) std::swap(fresh[i], fresh[k]);
}

// From the back: a pending entry moves on only when strictly greater, so
// pending entries of equal ratio stay ahead of the new one.
void TRD_RE_Grow::mergeNew(const RE_GrowEntry *fresh, std::int32_t t) {
  std::int32_t i = listCount - 1, out = listCount + t - 1;
  for (std::int32_t j = t - 1; j >= 0; --j) {
    while (i >= 0 && listHead[i].value > fresh[j].value) listHead[out--] = listHead[i--];
    listHead[out--] = fresh[j];
  }
}

// The same merge by whole blocks: the pending entries behind each new one
// are found by binary search and moved at once.
void TRD_RE_Grow::mergeNewFast(const RE_GrowEntry *fresh, std::int32_t t) {
  std::int32_t end = listCount;
  for (std::int32_t j = t - 1; j >= 0; --j) {
    const std::int32_t value = fresh[j].value;
    RE_GrowEntry *gap = std::upper_bound(listHead, listHead + end, value,
                                         [](std::int32_t v, const RE_GrowEntry &e) { return v < e.value; });
    const std::int32_t from = static_cast<std::int32_t>(gap - listHead);
    std::move_backward(gap, listHead + end, listHead + end + j + 1);
    listHead[from + j] = fresh[j];
    end = from;
  }
}

std::int32_t TRD_RE_Grow::Add_Next_Neighbor_To_Region() {
  const std::int32_t x = listHead->x, y = listHead->y;
  ++regionCount;
  ++listHead;
  --listCount;
  mask->at(x, y) = static_cast<std::uint8_t>(regionMark);
  Add_Pixel_Color(x, y);
  Add_Pixel_Position(x, y);

  static constexpr std::int32_t kNeighbours[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                     {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
  RE_GrowEntry fresh[8];
  std::int32_t t = 0;
  for (const auto &n : kNeighbours) {
    const std::int32_t nx = x + n[0], ny = y + n[1];
    if (!mask->isInside(nx, ny) || mask->at(nx, ny) != 0) continue;
    mask->at(nx, ny) = static_cast<std::uint8_t>(queuedMark);
    t += Add_Neighbor_To_List(nx, ny, &fresh[t]);
  }
  if (t == 0) return 0;
  sortNew(fresh, t);
  if (parameters->UseMMX)
    mergeNewFast(fresh, t);
  else
    mergeNew(fresh, t);
  // Candidates beyond the room left for the region fall off the list; with
  // a capacity below the region's size there is no room at all.
  listCount = std::max(0, std::min(listCount + t, capacity - regionCount));
  return t;
}

void TRD_RE_Grow::Grow(std::int32_t x, std::int32_t y, double Y, double H, double S) {
  size = 0;
  nextEntryWritten = false;
  // Nothing to grow in: no entries (Init failed), no images or parameters,
  // or a seed off the image.
  if (entries == nullptr || image == nullptr || mask == nullptr || parameters == nullptr || !image->isUsable() ||
      !mask->isUsable() || image->planes < 3 || mask->width != image->width || mask->height != image->height ||
      !mask->isInside(x, y))
    return;
  Seed(x, y);
  if (RE_Trunc32(Y) != -1) setSeedColor(Y, H, S);
  while (listCount > 0 && regionCount < capacity) Add_Next_Neighbor_To_Region();
  nextEntryWritten = listCount > 0;
  size = regionCount;
  Compute_Statistics();
  if (regionCount > 0)
    Compute_Shape(regionCount);
  else
    aspect = fit = 0.0;
}

void TRD_RE_Grow::Add_Pixel_Color(std::int32_t x, std::int32_t y) {
  const RE_YHS c = RGB_To_YHS(image->at(x, y, 1), image->at(x, y, 2), image->at(x, y, 3), parameters->MaxValue);
  if (c.S > maxSat) {
    maxSat = c.S;
    maxSatX = static_cast<std::int16_t>(x);
    maxSatY = static_cast<std::int16_t>(y);
  }
  const double v[3] = {c.Y, c.H, c.S};
  for (int a = 0; a < 3; ++a) {
    sumYhs[a] += v[a];
    sumSqYhs[a] += v[a] * v[a];
  }
}

void TRD_RE_Grow::Add_Pixel_Position(std::int32_t x, std::int32_t y) {
  minX = static_cast<std::int16_t>(std::min<std::int32_t>(minX, x));
  maxX = static_cast<std::int16_t>(std::max<std::int32_t>(maxX, x));
  minY = static_cast<std::int16_t>(std::min<std::int32_t>(minY, y));
  maxY = static_cast<std::int16_t>(std::max<std::int32_t>(maxY, y));
  sumX += x;
  sumY += y;
  sumXX += static_cast<double>(x) * x;
  sumYY += static_cast<double>(y) * y;
  sumXY += static_cast<double>(x) * y;
}

void TRD_RE_Grow::Compute_Statistics() {
  if (regionCount <= 0) return;
  const double n = regionCount;
  for (int a = 0; a < 3; ++a) {
    meanYhs[a] = sumYhs[a] / n;
    // Rounding can leave a spread of one colour slightly below 0.
    sigmaYhs[a] = std::sqrt(std::max(0.0, sumSqYhs[a] / n - meanYhs[a] * meanYhs[a]));
  }
  meanX = sumX / n;
  meanY = sumY / n;
  meanXX = sumXX / n;
  meanYY = sumYY / n;
  meanXY = sumXY / n;
  varY = meanYY - meanY * meanY;
  varX = meanXX - meanX * meanX;
  covXY = meanXY - meanX * meanY;
}

void TRD_RE_Grow::Clear_Statistics() {
  for (int a = 0; a < 3; ++a) sumYhs[a] = sumSqYhs[a] = 0.0;
  sumX = sumY = sumXY = sumXX = sumYY = 0.0;
}

double TRD_RE_Grow::Compute_Shape(std::int32_t n) {
  const double h = varX + varY;
  const double l = std::sqrt((varX - varY) * (varX - varY) + 4.0 * covXY * covXY);
  aspect = (h - l != 0.0) ? std::sqrt((h + l) / (h - l)) : 0.0;
  const double d = varY * varX - covXY * covXY;
  if (d == 0.0 || n < 1) {
    fit = 0.0;
    return 0.0;
  }
  const double ka = varY / (4.0 * d), kb = varX / (4.0 * d), kc = -covXY / (4.0 * d);
  std::int32_t inside = 0, outside = 0;
  double q = 0.0;
  for (std::int32_t k = 0; k < n; ++k) {
    const double dx = entries[k].x - meanX, dy = entries[k].y - meanY;
    q = ka * dx * dx + kb * dy * dy + 2.0 * kc * dx * dy;
    if (q <= 1.0)
      ++inside;
    else
      ++outside;
  }
  const double area = 4.0 * TRD_RE_Grow_file::kPi * std::sqrt(d);
  fit = (2.0 - static_cast<double>(outside) / regionCount - (area - std::min<double>(inside, area)) / area) / 2.0;
  return q;
}

std::int32_t TRD_RE_Grow::Find_Best_Area(const char *name) {
  std::ofstream debug;
  const bool writeDebug = parameters != nullptr && parameters->Debug != 0 && parameters->TmpDirName != nullptr;
  if (writeDebug) {
    const std::string suffix = "correction_region_" + std::to_string(static_cast<long>(regionNumber)) + "_defect_" +
                               std::to_string(static_cast<long>(defectNumber)) + ".dat";
    const std::string path = RE_Debug_File_Path(*parameters, name, suffix);
    debug.open(path, std::ios::out | std::ios::trunc);
    if (debug) debug << "\n\n\n TRD_RE_Grow::Find_Best_Area()";
  }
  if (size <= 0 || entries == nullptr) return 1;

  Clear_Statistics();
  RE_Vector nextRatio(1, size), shape(1, size), seedDistance(1, size);
  if (nextRatio.data == nullptr || shape.data == nullptr || seedDistance.data == nullptr) return size;
  for (std::int32_t k = 1; k <= size; ++k) {
    const std::int32_t x = entries[k - 1].x, y = entries[k - 1].y;
    regionCount = k;
    // A region that grew out has no pixel behind it: its own ratio stands in
    // for the next one rather than an entry the growing never wrote.
    if (k < size || nextEntryWritten)
      nextRatio[k] = std::sqrt(static_cast<double>(entries[k].value));
    else
      nextRatio[k] = k > 1 ? nextRatio[k - 1] : 0.0;
    Add_Pixel_Color(x, y);
    Add_Pixel_Position(x, y);
    Compute_Statistics();
    // The shape of every partial region (a pass over its pixels) serves only
    // the debug file; the whole region's shape leaves aspect and fit as they
    // stand after the search.
    if (debug || k == size) shape[k] = Compute_Shape(k);
    const double dx = x - entries[0].x, dy = y - entries[0].y;
    seedDistance[k] = std::sqrt(dx * dx + dy * dy) / distanceNorm;
    if (debug) {
      const RE_YHS c = RGB_To_YHS(image->at(x, y, 1), image->at(x, y, 2), image->at(x, y, 3), parameters->MaxValue);
      debug << "\n" << k << ", pos " << x << " " << y << ", Ratio " << nextRatio[k] << ", Radius " << shape[k]
            << ", YHS " << c.Y << " " << c.H << " " << c.S << ", DFC " << seedDistance[k];
      debug.flush();
    }
  }
  nextRatio.Smooth();
  const double threshold = std::sqrt(static_cast<double>(ratioLimit));
  std::int32_t best = size;
  for (std::int32_t k = 1; k <= size; ++k)
    if (nextRatio[k] > threshold) {
      best = k;
      break;
    }
  if (debug) debug << "\n\n Area " << best << "\n";
  return best;
}

void TRD_RE_Grow::Export_Pixels(RE_RowTable<std::int32_t> &table) const {
  // A region never exceeds its capacity except the lone seed of a capacity
  // below 1, which still needs its column.
  if (table.Resize(1, std::max(capacity, size), 3) != 0) return;
  std::fill(table.cells, table.cells + static_cast<std::ptrdiff_t>(table.rowCount) * table.columns, 0);
  for (std::int32_t k = 1; k <= size; ++k) {
    table.At(1, k) = entries[k - 1].x;
    table.At(2, k) = entries[k - 1].y;
    table.At(3, k) = entries[k - 1].value;
  }
}
