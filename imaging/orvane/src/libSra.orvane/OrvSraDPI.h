// The rendering capability's tuning file, one per scene metric
// (sra-params-metric-<m>.dpi): eleven reals, each set by its key. Keys
// are exact (case and all); lines that do not read as "KEY = value" and
// keys the file does not know are passed over and leave the defaults.
#pragma once

#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvSraParams.h"

class OrvSraDPI : public OrvDPI {
 public:
  static constexpr int kValueCount = 11;

  OrvSraDPI();
  // The defaults, then the file; a reading error becomes the status.
  explicit OrvSraDPI(const std::string &path);
  OrvSraDPI(const OrvSraDPI &other);
  ~OrvSraDPI() override;

  OrvErrorPtr readAscii(const std::string &path);
  // The eleven values into the same fields of the tuning; its gray point
  // and tables stay.
  void copyToParams(OrvSraParams &params) const;

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The eleven values as eight-byte reals in field order.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  double sraAlpha = 0.95;
  double sraBeta = 0.7;
  double expGray = 0.18;
  double midtoneRange = 300.0;
  double highlightSlope = 10.0;
  double blackPoint = 0.0;
  double whitePoint = 3903.0;
  double maxExp = 8.0;
  double darkenOntoContrast = 0.0;
  double lightenOntoContrast = 0.0;
  double extraContrastStep = 0.0;
};
