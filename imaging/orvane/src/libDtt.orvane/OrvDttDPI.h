// A debug-text parameter file: its key and version texts (256-character
// fields) and the table of entries between BEGIN and END lines.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvDttParams.h"

class OrvDttDPI : public OrvDPI {
 public:
  static constexpr std::size_t kFieldSize = 256;

  OrvDttDPI();
  // Empty, then readAscii on the path; a failure becomes the status.
  explicit OrvDttDPI(const std::string &path);
  // Texts, entries and status; the OrvDPI part starts anew.
  OrvDttDPI(const OrvDttDPI &other);
  ~OrvDttDPI() override;

  // 301 "Can't open '<path>'.", "Can't read parameters from '<path>'." or
  // "Error in line <n> of '<path>' during OrvDttDPI::readAscii()." followed
  // by "  Calculation value is invalid. ", "  Bit value is invalid. " or
  // "  The Dtt dpi is not in proper form. ".
  OrvErrorPtr readAscii(const std::string &path);
  // Whether `value` is one of the conditions an entry may name.
  static bool isCalculation(const std::string &value);
  // 0 to 14, not 3, 7 or 11: the top bit of each hexadecimal digit stays
  // clear.
  static bool isBitNumber(std::int32_t bit);

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The two 256-character fields, the entry count, then each entry's texts
  // with their 16-bit lengths and its 32-bit bit number.
  OrvErrorPtr copyToBytes(void *bytes) override;
  // Appends the entries it reads.
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  std::string version;
  std::string fileKey;
  OrvDttParams params;
};
