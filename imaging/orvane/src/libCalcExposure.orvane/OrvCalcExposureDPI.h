// The exposure table file: 26 single-precision levels in two rows of 13,
// row 0 for scenes whose metric is not ROM12, row 1 for ROM12 scenes;
// column k serves the neutral levels of bin k (400 and below, then steps of
// 250 up to above 3150).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"

class OrvCalcExposureDPI : public OrvDPI {
 public:
  static constexpr int kColumns = 13;
  static constexpr int kValues = 2 * kColumns;

  // The zero table.
  OrvCalcExposureDPI();
  // The file over the zero table; a reading error becomes the status.
  explicit OrvCalcExposureDPI(const std::string &path);
  OrvCalcExposureDPI(const OrvCalcExposureDPI &other);
  ~OrvCalcExposureDPI() override;

  // The numbers of every line that is not a comment, up to the first word
  // that is not one, row 0 first: exactly 26 (301 "... too few table
  // values." or "... too many table values.").
  OrvErrorPtr readAscii(const std::string &path);
  // 105 "paCalcExposureTbl parameter is NULL" for a null table.
  OrvErrorPtr getCalcExposureTable(float *table);
  OrvErrorPtr setCalcExposureTable(const float *table);

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The 26 floats, little-endian, row 0 first: 104 bytes.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override { return kValues * 4; }

  float table[kValues] = {};
};
