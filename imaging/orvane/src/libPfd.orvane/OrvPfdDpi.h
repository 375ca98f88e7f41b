// The pedestal filter's parameter file as the cache keeps it: the key and
// version the file names itself, and one PfdParams record.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "PfdParams.h"

class OrvPfdDpi : public OrvDPI {
 public:
  OrvPfdDpi();
  // The defaults, then the file over them; on success the key and version
  // come from the file's "key" and "version" lines, on failure the read
  // error is the status (the lines before the failing one keep their
  // values).
  explicit OrvPfdDpi(const std::string &path);
  // Copies the key, the version, the record and the status.
  OrvPfdDpi(const OrvPfdDpi &other);
  ~OrvPfdDpi() override;

  // 301 "Can't open '<path>'." or "Error reading Pfd DPI '<path>'. Error
  // is:" with the reader's message.
  OrvErrorPtr readAscii(const std::string &path);

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The key and the version with their NULs, then the record's numbers
  // little-endian in their order, the list as a count and its entries.
  OrvErrorPtr copyToBytes(void *bytes) override;
  // A stored count below 0 is 102; the DPI is then unchanged.
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  // The file's own key (the base's key text is the cache's business).
  std::string pfdKey;
  std::string version;
  PfdParams params;
};
