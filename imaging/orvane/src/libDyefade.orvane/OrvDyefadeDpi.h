// The dye-fade parameter file of <install>\dataPathItems\dyefade:
// "name = value" lines (names exact) for the fields of one
// OrvDyefadeParams, whose 4164 bytes are the image the cache keeps. Values
// are not range-checked here; the capability does that.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvDyefadeParams.h"

class OrvDyefadeDpi : public OrvDPI {
 public:
  static constexpr std::uint32_t kByteSize = 4164;

  // The defaults.
  OrvDyefadeDpi();
  // The record and the other's status.
  OrvDyefadeDpi(const OrvDyefadeDpi &other);
  // The defaults, then the file; a reading failure is the status.
  explicit OrvDyefadeDpi(const std::string &path);
  ~OrvDyefadeDpi() override;

  // 301 "Can't open '<path>'.", "Can't read parameters from '<path>'.", or
  // "Error in line <n> of '<path>' during OrvDyefadeDpi::readAscii()." for
  // a line that gives no "name = value" or a number that does not read (n
  // counts every line). Unknown names are passed over.
  OrvErrorPtr readAscii(const std::string &path);

  // "OrvDyefadeDpi <address> :", the record, a line end.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override { return kByteSize; }

  OrvDyefadeParams params;
};
