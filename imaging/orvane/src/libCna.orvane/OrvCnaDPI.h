// The CNA parameter file: "name = value" lines for the fields of the
// record, two keys that set the dark and light values at once, and the
// aggressiveness by name or number. The cache keeps the record's 124 bytes.
#pragma once

#include <ostream>
#include <string>

#include "OrvCnaParams.h"
#include "OrvDPI.h"

class OrvCnaDPI : public OrvDPI {
 public:
  // The default record; status no error.
  OrvCnaDPI();
  explicit OrvCnaDPI(const OrvCnaParams &record);
  // The default record, then the file; a reading failure is the status and
  // the values read before it stay.
  explicit OrvCnaDPI(const std::string &path);
  OrvCnaDPI(const OrvCnaDPI &other);
  ~OrvCnaDPI() override;

  // 301 when the file cannot be opened or read, or at the first line that
  // does not read ("Error on line <n> in '<path>'."). Keys the file lacks
  // keep their defaults, with a warning.
  OrvErrorPtr readAscii(const std::string &path);

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  OrvCnaParams params = OrvCnaParams::cleared();
};
