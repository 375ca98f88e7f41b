// The gray point of the rendering exposure domain for one scene metric:
// common-sraData-metric-<m>.dpi, one key "SRA_GRAY_POINT".
#pragma once

#include <ostream>
#include <string>

#include "OrvDPI.h"

class OrvCommonSraDataDPI : public OrvDPI {
 public:
  OrvCommonSraDataDPI();
  // The defaults, then the file; a reading error becomes the status.
  explicit OrvCommonSraDataDPI(const std::string &path);
  OrvCommonSraDataDPI(const OrvCommonSraDataDPI &other);
  ~OrvCommonSraDataDPI() override;

  OrvErrorPtr readAscii(const std::string &path);
  OrvErrorPtr getGrayPoint(double &value);

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  double grayPoint = 0.0;
};

// Installs every gray-point file of <install>\dataPathItems\common that
// the cache does not hold yet.
OrvErrorPtr initializeOrvCommonSraDataDPI();
