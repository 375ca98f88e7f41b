// The pan detection's parameter file: exact names of "name = value" lines
// over the defaults; its byte image is the 32-byte record.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvPanDetectParams.h"

class OrvPanDetectDPI : public OrvDPI {
 public:
  OrvPanDetectDPI();
  // The file over the defaults; a reading error becomes the status.
  explicit OrvPanDetectDPI(const std::string &path);
  OrvPanDetectDPI(const OrvPanDetectDPI &other);
  ~OrvPanDetectDPI() override;

  // 301 "Can't open '<path>'.", "Can't read parameters from '<path>'." or
  // "Error in line <n> of '<path>' during OrvPanDetectDPI::readAscii().".
  OrvErrorPtr readAscii(const std::string &path);

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override { return sizeof(OrvPanDetectParams); }

  OrvPanDetectParams params;
};
