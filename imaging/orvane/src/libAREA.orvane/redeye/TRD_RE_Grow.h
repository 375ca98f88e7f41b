// Grows one red-eye defect from a seed pixel: always the pending neighbour
// whose colour is most like the seed's relative to the face's skin colour
// comes next, and the order of growth is kept so that the corrector can
// later choose how many of the first pixels form the defect.
//
// One entry array holds both the region (entries 0..regionCount-1, in the
// order of growth) and, right behind it, the pending candidates sorted by
// ratio; it is allocated once by Init so growing never allocates.
#pragma once

#include <cstdint>

#include "JImage.h"
#include "RE_RowTable.h"

class RE_Parameters;

struct RE_GrowEntry {
  std::int32_t value;
  std::int16_t x, y;
};

class TRD_RE_Grow {
 public:
  TRD_RE_Grow() { Reset(); }
  TRD_RE_Grow(JImage16 *image, JImage8 *mask, std::int32_t capacity, const RE_Parameters *parameters);
  TRD_RE_Grow(const TRD_RE_Grow &) = delete;
  TRD_RE_Grow &operator=(const TRD_RE_Grow &) = delete;
  ~TRD_RE_Grow() { Release(); }

  // Every field to its default; the entry array is forgotten, not freed.
  void Reset();
  // 0, or -1 with no entries when they cannot be allocated.
  std::int32_t Init(JImage16 *image, JImage8 *mask, std::int32_t capacity, const RE_Parameters *parameters);
  void Release();

  void Set_Reference_Y(double v);
  void Set_Reference_H(double v);
  void Set_Reference_S(double v);
  void Set_Delta_Y(double v);
  void Set_Delta_H(double v);
  void Set_Delta_S(double v);
  void Set_Ratio(double r);
  // The parameter set's colour deltas and the reference colour (Y, H, S) of
  // the skin the region grows on: how the detector and the corrector both
  // set a grower up.
  void Set_Colour_Limits(const RE_Parameters &p, const double *referenceYhs);

  // A seed colour whose Y truncates to -1 keeps the seed pixel's own.
  void Grow(std::int32_t x, std::int32_t y, double Y, double H, double S);
  void Seed(std::int32_t x, std::int32_t y);
  std::int32_t Add_Next_Neighbor_To_Region();
  std::int32_t Add_Neighbor_To_List(std::int32_t x, std::int32_t y, RE_GrowEntry *destination);
  // -1 when the colour table rejects the pixel.
  std::int32_t Calculate_Color_Distance_Ratio_Int(std::int32_t x, std::int32_t y) const;
  void Add_Pixel_Color(std::int32_t x, std::int32_t y);
  void Add_Pixel_Position(std::int32_t x, std::int32_t y);
  void Compute_Statistics();
  void Clear_Statistics();
  double Compute_Shape(std::int32_t n);
  std::int32_t Find_Best_Area(const char *name);
  void Export_Pixels(RE_RowTable<std::int32_t> &table) const;

  const RE_Parameters *parameters;
  std::int16_t noThreshold;
  JImage16 *image;
  JImage8 *mask;
  std::int32_t capacity;
  std::int32_t size;
  std::int32_t spareEntries;
  std::int16_t regionMark;
  std::int16_t queuedMark;
  double ratioSquared;
  double seedYhs[3];
  double deltaYhs[3];
  double sumYhs[3], sumSqYhs[3];
  double meanYhs[3], sigmaYhs[3];
  double referenceYhs[3];
  std::int16_t minX, maxX, minY, maxY;
  std::int32_t inverseDelta[3];
  std::int32_t seedFixed[3];
  std::int32_t referenceFixed[3];
  std::int32_t ratioLimit;
  double aspect, fit;
  double sumX, sumY, sumXY;
  double meanX, meanY;
  double sumXX, sumYY;
  double meanXX, meanYY, meanXY;
  double varY, varX, covXY;
  std::int16_t maxSatX, maxSatY;
  double maxSat;
  std::int32_t listCount;
  std::int32_t regionCount;
  RE_GrowEntry *entries;
  RE_GrowEntry *listHead;
  std::int32_t regionNumber, defectNumber;
  double distanceNorm;

 private:
  void setSeedColor(double Y, double H, double S);
  void sortNew(RE_GrowEntry *fresh, std::int32_t t) const;
  void mergeNew(const RE_GrowEntry *fresh, std::int32_t t);
  void mergeNewFast(const RE_GrowEntry *fresh, std::int32_t t);

  // Entries allocated: room for the seed and its eight neighbours even when
  // the capacity is below 1.
  std::int32_t allocated;
  // Whether the entry behind the region was written by the growing (a
  // candidate was still pending when it stopped).
  bool nextEntryWritten;
};
