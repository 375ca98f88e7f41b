// One Shasta parameter file as the cache keeps it: an `OrvShastaParams`,
// the defaults until a file or a byte image fills it. The base's text and
// flag are the file's debug folder and debug switch.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvShastaParams.h"

class OrvShastaDpi : public OrvDPI {
 public:
  OrvShastaDpi();
  // The file over the defaults; a reading error becomes the status.
  explicit OrvShastaDpi(const std::string &path);
  // Takes the other's status, and its record only when that status is no
  // error; the debug folder and switch are not copied.
  OrvShastaDpi(const OrvShastaDpi &other);
  ~OrvShastaDpi() override;

  // Reads the file over the current record; lines before a failing line
  // keep their effect. 301 with the reader's text on failure.
  OrvErrorPtr readAscii(const std::string &path);
  // The key the file gives itself (empty without a key line).
  const std::string &declaredKey() const { return params.key; }

  // "# OrvShastaDpi:" and the record's printout.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The debug folder, NUL, the switch byte, key, NUL, version, NUL, then
  // every number in the record's order (little-endian), the thresholds and
  // the pedestal filter's numbers with its list's count before the list.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  OrvShastaParams params;
};
