// The contrast adjustment's parameter file as the cache keeps it: one
// `OrvContrastAdjustParams`, the defaults until a file or a byte image
// fills it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvContrastAdjustParams.h"
#include "OrvDPI.h"

class OrvContrastAdjustDPI : public OrvDPI {
 public:
  OrvContrastAdjustDPI();
  // The file over the defaults; a reading error becomes the status.
  explicit OrvContrastAdjustDPI(const std::string &path);
  OrvContrastAdjustDPI(const OrvContrastAdjustDPI &other);
  ~OrvContrastAdjustDPI() override;

  // Reads the file into a default record and takes it when the whole file
  // read; 301 with the reader's message otherwise (the DPI unchanged).
  OrvErrorPtr readAscii(const std::string &path);
  // The key the file gives itself (empty without a key line).
  const std::string &declaredKey() const { return params.key; }

  // "# OrvContrastAdjustDPI:" and the record's dump.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The key and version texts with their NULs, the numbers little-endian
  // in the record's order, then the count of points and the points.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  OrvContrastAdjustParams params;
};
