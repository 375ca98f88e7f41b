// A sharpen-adjust parameter file of <install>\dataPathItems\sharpenAdjust:
// "name = value" lines (names exact) for the weights and thresholds, and
// the three tables as lines of numbers after a line naming them. A file
// that is only numbers is the normal table. The cache keeps the record's
// 2796 bytes.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvSharpenAdjustParams.h"

class OrvSharpenAdjustDPI : public OrvDPI {
 public:
  // The largest file read.
  static constexpr std::size_t kMaxFileBytes = 10240;

  // The defaults.
  OrvSharpenAdjustDPI();
  // The record only; the copy starts with no error.
  OrvSharpenAdjustDPI(const OrvSharpenAdjustDPI &other);
  // The defaults, then the file; a reading failure is the status.
  explicit OrvSharpenAdjustDPI(const std::string &path);
  ~OrvSharpenAdjustDPI() override;

  // 301 "Can't open '<path>'.", "... is too large." beyond 10240 bytes,
  // "Can't read '<path>'." for an empty or unreadable file, and "Error on
  // line <n> in '<path>'." with the fault for a line that does not read or
  // a file without a normal table; on any failure the record stays as it
  // was. A low or high table the file leaves out is the normal one.
  OrvErrorPtr readAscii(const std::string &path);

  // An empty line, "# OrvSharpenAdjustDPI:" and the record.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override { return OrvSharpenAdjustParams::kByteSize; }

  OrvSharpenAdjustParams params;
};
