// The contrast adjustment's parameter file as the cache keeps it: one
// `OrvContrastAdjustParams`, the defaults until a file or a byte image
// fills it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvContrastAdjustParams.h"
#include "OrvDPI.h"

class OrvContrastAdjustDPI : public OrvDPI {
 public:
  OrvContrastAdjustDPI();
  // The file over the defaults; a reading error becomes the status.
  explicit OrvContrastAdjustDPI(const std::string &path);
  // The record and the other's status.
  OrvContrastAdjustDPI(const OrvContrastAdjustDPI &other);
  ~OrvContrastAdjustDPI() override;

  // Reads the file into a default record and takes it when the whole file
  // read; 301 with the reader's message otherwise (the DPI unchanged).
  OrvErrorPtr readAscii(const std::string &path);
  // The key the file gives itself (empty without a key line).
  const std::string &declaredKey() const { return params.key; }

  // "# OrvContrastAdjustDPI <address> :" and the record's dump.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The key and version texts with their NULs, the numbers little-endian
  // in the record's order, the count of points and the points, the flag,
  // the seven used slots of each slope table and the constraint's windows:
  // the texts, 167 bytes and 4 per point. `errorCode` and the unused slots
  // are not stored, so a rebuilt record keeps its own.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  OrvContrastAdjustParams params;
};
