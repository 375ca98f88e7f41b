// The order-orientation parameter file: the prior and its limits, the
// thresholds, and the probability tables, each entry mixed from the
// file's two operands of that number with the weight "lndscp". A file must
// give every name the analysis uses; its byte image is the 408-byte record.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvOrderOrientationParams.h"

class OrvOrderOrientationDPI : public OrvDPI {
 public:
  // The record is left unset: the object is the target of a byte image.
  OrvOrderOrientationDPI();
  // readAscii on the path; a failure becomes the status.
  explicit OrvOrderOrientationDPI(const std::string &path);
  OrvOrderOrientationDPI(const OrvOrderOrientationDPI &other);
  ~OrvOrderOrientationDPI() override;

  // 301 "Can't open '<path>'.", 301 "Error during
  // OrvOrderOrientationDPI::readAscii() for DPI <path>" (an unknown name, a
  // value that is not a number, or a used name the file leaves out), or 1
  // "LowerProbLimit cannot be greater than UpperProbLimit".
  OrvErrorPtr readAscii(const std::string &path);
  // Entry i of a table of `size`: (L Xm + 0.5 (1 - L) Xp) / (L + (1 - L) Xp).
  static double mixedEntry(double landscape, double first, double second);

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override { return sizeof(OrvOrderOrientationParams); }

  OrvOrderOrientationParams params;
};
