// An adaptive-sharpening parameter file of <install>\dataPathItems\adaptSharp:
// "name = value" lines (names in any case) for one OrvAdaptSharpParams,
// kept in the cache as a byte image of the key and version texts, each with
// its NUL, and 74 bytes of numbers.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvAdaptSharpParams.h"
#include "OrvDPI.h"

class OrvAdaptSharpDPI : public OrvDPI {
 public:
  // The byte image beside the texts' characters: their two NULs and the
  // numbers.
  static constexpr std::uint32_t kFixedBytes = 76;

  // The defaults.
  OrvAdaptSharpDPI();
  // The record and the other's status.
  OrvAdaptSharpDPI(const OrvAdaptSharpDPI &other);
  // The defaults, then the file; a reading failure is the status.
  explicit OrvAdaptSharpDPI(const std::string &path);
  ~OrvAdaptSharpDPI() override;

  // 301 "Can't open '<path>'."; 301 "Error reading '<path>' at line <n>"
  // for a value that does not read, and then the record stays as it was. A
  // line the generic reader stops at (no "=", nothing after it) ends the
  // file quietly with what was read before it.
  OrvErrorPtr readAscii(const std::string &path);
  const std::string &declaredKey() const { return params.key; }

  // "OrvAdaptSharpDPI:", the record and an empty line.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  OrvAdaptSharpParams params;
};
