// One noise table as the parameter cache keeps it, under the table's key.
// Byte image: key and version with their NULs, the code-value and band
// counts (32-bit), then the values (32-bit floats, band after band).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvNoiseTable.h"

class OrvNoiseTableDpi : public OrvDPI {
 public:
  OrvNoiseTableDpi();
  // Reads the ".tbl" file; a failure becomes the status.
  explicit OrvNoiseTableDpi(const std::string &path);
  // The source's status when it is an error, else a deep copy of its table
  // (a failed copy becomes the status).
  OrvNoiseTableDpi(const OrvNoiseTableDpi &other);
  ~OrvNoiseTableDpi() override;

  // "# OrvNoiseTableDpi:" and the table's print.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  OrvNoiseTable table;
};
