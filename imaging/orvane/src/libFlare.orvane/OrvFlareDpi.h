// The flare correction's parameter file as the cache keeps it: one
// `FlareParameters`. Unlike most parameter files its byte image carries
// the DPI's own key and flag (the flag asks for debug output).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "FlareParameters.h"
#include "OrvDPI.h"

class OrvFlareDpi : public OrvDPI {
 public:
  OrvFlareDpi();
  // The file over the defaults; a reading error becomes the status. The
  // DPI's key is the record's key.
  explicit OrvFlareDpi(const std::string &path);
  // Key, flag, record (the metric shared) and the other's status.
  OrvFlareDpi(const OrvFlareDpi &other);
  ~OrvFlareDpi() override;

  // Reads the file into a default record and takes it when the whole file
  // read; 301 "Error reading '<path>' at line <n>" otherwise.
  OrvErrorPtr readAscii(const std::string &path);
  // The key the file gives its record, under which it is installed.
  const std::string &declaredKey() const { return params.m_key; }

  // "# OrvFlareDpi:" and the record's block.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The DPI's key with its NUL and its flag byte, the record's key,
  // version and metric name with their NULs, the four numbers: the texts
  // and 37 bytes. A metric name outside the family does not rebuild (102).
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  FlareParameters params;
};
