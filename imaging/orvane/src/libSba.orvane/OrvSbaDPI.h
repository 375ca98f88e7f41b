// A scene-balance parameter file: the balance's aims, shares, limits and
// roll statistics (`SbaParams`), with the key and version it declares and
// the name of the file it was read from.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "SbaParams.h"

class OrvSbaDPI : public OrvDPI {
 public:
  static constexpr std::uint32_t kParamsSize = 880;

  // The record's defaults.
  static SbaParams defaults();

  // Empty texts and the defaults.
  OrvSbaDPI();
  // The defaults without debug images and without the order minimum, the
  // debug folder ".", then the file; a failure becomes the status.
  explicit OrvSbaDPI(const std::string &path);
  OrvSbaDPI(const OrvSbaDPI &other);
  OrvSbaDPI &operator=(const OrvSbaDPI &other);
  ~OrvSbaDPI() override;

  // Reads the file, takes its key and version, records the file's name and
  // checks the values.
  OrvErrorPtr readAscii(const std::string &path);
  // Code 105 for the first value out of its range.
  OrvErrorPtr checkDPI() const;
  // The key the file declares (the base's key is the cache's).
  const std::string &declaredKey() const { return sbaKey; }

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The key, the version and the file name, each with a zero byte, then
  // the 880 bytes of the record.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  std::string sbaKey;
  std::string version;
  std::string dpiFileName;
  SbaParams params;
};
