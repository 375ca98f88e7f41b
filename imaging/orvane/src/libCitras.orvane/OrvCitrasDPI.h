// Citras's parameter file: "name = value" lines for the fields of one
// `OrvCitrasParams`, whose 24 bytes are the image the cache keeps.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvCitrasParams.h"
#include "OrvDPI.h"

class OrvCitrasDPI : public OrvDPI {
 public:
  // The defaults.
  OrvCitrasDPI();
  // The record and the other's status.
  OrvCitrasDPI(const OrvCitrasDPI &other);
  // The defaults, then the file; a reading failure is the status.
  explicit OrvCitrasDPI(const std::string &path);
  ~OrvCitrasDPI() override;

  // From the defaults: 301 when the file cannot be opened or read, or at
  // the first line that gives no "name = value" or no value of its field's
  // kind. Names are exact; others are passed over. Nothing is range-checked.
  OrvErrorPtr readAscii(const std::string &path);

  // "OrvCitrasDPI <address> :" and the record's dump.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The record's fields at their offsets, the reserved bytes as zeros.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override { return OrvCitrasParams::kByteSize; }

  OrvCitrasParams params;
};
