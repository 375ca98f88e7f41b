// The DRA parameter file: "name = value" lines for the scalar fields of the
// record and, for the six curves, the names of curve files beside it. The
// cache keeps the record's 7288 bytes.
#pragma once

#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvDraParams.h"

class OrvDraDPI : public OrvDPI {
 public:
  // The default record; status no error.
  OrvDraDPI();
  // The default record, then the file; a reading failure is the status and
  // the values read before it stay.
  explicit OrvDraDPI(const std::string &path);
  OrvDraDPI(const OrvDraDPI &other);
  ~OrvDraDPI() override;

  // 301 when the file cannot be opened or read. Values that do not read,
  // keys the file lacks and curve files that cannot be used keep what the
  // record held, each with a warning.
  OrvErrorPtr readAscii(const std::string &path);
  // A file of points "x y" into `curve`, whole, or false (curve untouched).
  static bool readTtcFile(const std::string &path, OrvDraTtcCurve &curve);

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  OrvDraParams params = OrvDraParams::cleared();
};
