// A sector-weight table of scene balance: 50 rows (GM) of 83 columns (ILL)
// of signed weights, built by Makesfs from a sector definition file.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"

class OrvSfsTableDPI : public OrvDPI {
 public:
  static constexpr std::uint32_t kTableSize = 50 * 83;

  // All zero.
  OrvSfsTableDPI();
  // Reads the definition and builds the table; a failure becomes the
  // status.
  explicit OrvSfsTableDPI(const std::string &path);
  OrvSfsTableDPI(const OrvSfsTableDPI &other);
  ~OrvSfsTableDPI() override;

  // A line end, "[SFS Table]", then every weight in hexadecimal; the stream
  // is left in hexadecimal.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  std::int8_t table[kTableSize] = {};
};
