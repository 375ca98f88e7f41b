// The JPEG deblocking parameter file: "name = value" lines for the fields
// of one OrvJpegDeblockParams, whose 36 bytes are the image the cache keeps.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvJpegDeblockParams.h"

class OrvJpegDeblockDPI : public OrvDPI {
 public:
  // The defaults.
  OrvJpegDeblockDPI();
  // The record and the other's status; no key.
  OrvJpegDeblockDPI(const OrvJpegDeblockDPI &other);
  // The defaults, then the file; a reading failure is the status.
  explicit OrvJpegDeblockDPI(const std::string &path);
  ~OrvJpegDeblockDPI() override;

  // 301 when the file cannot be opened or read. Names are exact; a line
  // without "name = value", a name of no field and a value that does not
  // read are passed over.
  OrvErrorPtr readAscii(const std::string &path);

  // "# OrvJpegDeblockDPI :" and the record's lines.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override { return OrvJpegDeblockParams::kByteSize; }

  OrvJpegDeblockParams params;
};
