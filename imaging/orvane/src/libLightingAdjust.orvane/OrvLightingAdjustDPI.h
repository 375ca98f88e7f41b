// A lighting parameter file as the cache keeps it: the record, whose key
// is the file's. Byte image: key, NUL, version, NUL, the five floats, then
// cumDenFrameMax, the histogram size and the histogram scale as 16-bit
// numbers.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvLightingAdjustParams.h"

class OrvLightingAdjustDPI : public OrvDPI {
 public:
  OrvLightingAdjustDPI() = default;
  OrvLightingAdjustDPI(const OrvLightingAdjustDPI &other);
  // Reads the file; an error becomes the status.
  explicit OrvLightingAdjustDPI(const std::string &path);

  OrvErrorPtr readAscii(const std::string &path);
  const std::string &declaredKey() const { return params.key; }

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  OrvLightingAdjustParams params;
};
