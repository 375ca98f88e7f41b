// Ast's parameter file: "name = value" lines for the fields of one
// `OrvAstParams`, whose 32 bytes are the image the cache keeps.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvAstParams.h"
#include "OrvDPI.h"

class OrvAstDPI : public OrvDPI {
 public:
  // The defaults.
  OrvAstDPI();
  // The record and the other's status; no key.
  OrvAstDPI(const OrvAstDPI &other);
  // The defaults, then the file; a reading failure is the status.
  explicit OrvAstDPI(const std::string &path);
  ~OrvAstDPI() override;

  // 301 when the file cannot be opened or read. Names are exact; a line
  // without "name = value", a name of no field and a value that does not
  // read are passed over. Nothing is range-checked here.
  OrvErrorPtr readAscii(const std::string &path);

  // "OrvAstDPI <address> :" and the record's dump.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override { return OrvAstParams::kByteSize; }

  OrvAstParams params;
};
