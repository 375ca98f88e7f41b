// One Pnr parameter set as a parameter file: read from a ".dpi" text of
// <install>\dataPathItems\pnr, kept in the cache as a byte image and
// printed. The triage threshold is not part of the image: a set out of the
// cache holds the default.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvPnrParams.h"

class OrvPnrDPI : public OrvDPI {
 public:
  OrvPnrDPI();
  // The defaults, then the file; a reading error becomes the status.
  explicit OrvPnrDPI(const std::string &path);
  // The parameter set and the source's status.
  OrvPnrDPI(const OrvPnrDPI &other);
  ~OrvPnrDPI() override;

  // Names in any case; an unknown name, a value that does not scan, a
  // sigma line before the file's band count or a line too long to read is
  // 301 "Error on line <n> in '<path>'." (the values read before it stay).
  OrvErrorPtr readAscii(const std::string &path);
  const std::string &declaredKey() const { return params.key; }

  // "OrvPnrDPI:", "key = ", "version = ", the set and an empty line.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  // The three texts and 61 bytes.
  std::uint32_t byteSize() override;

  // The folder of `filePath` (up to its last backslash) and `value`.
  static std::string profilePathBeside(const std::string &filePath, const std::string &value);

  OrvPnrParams params;
};
