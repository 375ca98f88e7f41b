// The tone helper's parameter file as the cache keeps it: one
// `OrvToneHelperParams` with its two decision trees.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvToneHelperParams.h"

class OrvToneHelperDpi : public OrvDPI {
 public:
  OrvToneHelperDpi();
  // The file over the defaults; a reading error becomes the status.
  explicit OrvToneHelperDpi(const std::string &path);
  // The record (trees included) and the other's status.
  OrvToneHelperDpi(const OrvToneHelperDpi &other);
  ~OrvToneHelperDpi() override;

  // Reads the file (a path in the engine's form) straight into the record
  // and the trees it names; 301 "Error reading '<path>', " and the reader's
  // error otherwise.
  OrvErrorPtr readAscii(const std::string &path);
  // The key line's value, under which the file is installed (empty without
  // one: the file name then gives the key).
  const std::string &declaredKey() const { return params.key; }

  // "OrvToneHelperDpi <address> :" and the record's dump.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The key and version texts with their NULs, the numbers little-endian
  // in the record's order, then each tree as its count and its nodes of
  // five words: the texts, 50 bytes and 20 per node.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  OrvToneHelperParams params;
};
