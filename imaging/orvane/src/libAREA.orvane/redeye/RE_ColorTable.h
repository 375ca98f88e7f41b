// A trained colour probability table over three colour axes: the red-eye
// colour table (lightness, hue, saturation) and the skin colour table
// (L, S, T). Lookups come in a real form and in a fixed-point form for the
// region grower's inner loop; 0 outside the table rejects a colour.
#pragma once

#include <cstdint>

#include "RE_Array3D.h"

class RE_ColorTable {
 public:
  RE_ColorTable() { Clear(); }
  RE_ColorTable(const RE_ColorTable &) = delete;
  RE_ColorTable &operator=(const RE_ColorTable &) = delete;

  // Every field 0, no cells.
  void Clear();
  // 1 when read; 0 when the file cannot be opened (a folder, a FIFO, a
  // device or a socket among them, refused at once with the last system
  // error telling which) or does not hold a well-formed table (Error() then
  // says why and the table is cleared).
  std::int32_t Read(const char *path);
  // The same from text already in memory.
  std::int32_t ReadText(const char *text, std::size_t length);
  // Bin widths, index bounds and fixed-point scales from the extents and bin
  // counts; allocates zeroed cells. 1, or 0 with Error() set.
  std::int32_t Setup();
  // The cell of the three coordinates, 0 outside the table.
  double Lookup(double a1, double a2, double a3) const;
  // The same for coordinates times 1024.
  double Lookup_Fixed(std::int32_t f1, std::int32_t f2, std::int32_t f3) const;
  // Null after success, else the reason of the last failure.
  const char *Error() const { return error; }

  RE_RealArray3D cells;
  double min1, max1, min2, max2, min3, max3;
  std::int16_t bins1, bins2, bins3;
  double binWidth1, binWidth2, binWidth3;
  std::int16_t first1, last1, first2, last2, first3, last3;
  std::int16_t scale1, scale2, scale3;

 private:
  const char *error;
};

// The texts of Error().
extern const char *const kReColorTableCantOpen;
extern const char *const kReColorTableMalformed;
extern const char *const kReColorTableBadBins;
extern const char *const kReColorTableBadExtent;
extern const char *const kReColorTableNoMemory;
