// One Nra parameter set as a parameter file: read from a file of
// <install>\dataPathItems\nra whose name begins with "nra" and installed
// under that whole name; kept in the cache as a byte image (the two texts
// and 39 bytes).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvNraParams.h"

class OrvNraDPI : public OrvDPI {
 public:
  OrvNraDPI();
  // The defaults, then the file; a reading error becomes the status.
  explicit OrvNraDPI(const std::string &path);
  OrvNraDPI(const OrvNraDPI &other);
  ~OrvNraDPI() override;

  // Names in any case; an unknown name, a value that does not scan or a
  // line too long to read is 301 "Error on line <n> in '<path>'.".
  OrvErrorPtr readAscii(const std::string &path);

  // "OrvNraDPI:", "key = ", "version = ", then the parameters.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  OrvNraParams params;
};
