// A lens-falloff parameter file: one OrvFalloffParams, kept in the cache
// as its six words (24 bytes).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvFalloffParams.h"

class OrvFalloffDPI : public OrvDPI {
 public:
  OrvFalloffDPI();
  // The file over the defaults; a reading error becomes the status.
  explicit OrvFalloffDPI(const std::string &path);
  OrvFalloffDPI(const OrvFalloffDPI &other);
  ~OrvFalloffDPI() override;

  // "name = value" lines with the record's names in any case; a line of
  // 256 characters or more ends the file; an unknown name or a value that
  // does not scan is 301.
  OrvErrorPtr readAscii(const std::string &path);

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override { return sizeof(OrvFalloffParams); }

  OrvFalloffParams params;
};
