// A film-contrast parameter file: one OrvFugcParams under its key and
// version.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvFugcParams.h"

class OrvFugcParamsDpi : public OrvDPI {
 public:
  static constexpr std::uint32_t kFileLimit = 2048;

  OrvFugcParamsDpi();
  explicit OrvFugcParamsDpi(const std::string &path);
  OrvFugcParamsDpi(const OrvFugcParamsDpi &other);
  ~OrvFugcParamsDpi() override;

  // Every line that is not a comment is "name = value"; a value that fails
  // its check is a bad line. Names outside the record are passed over.
  OrvErrorPtr readAscii(const std::string &path);

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // key, version, the record's numbers and its correction key: the three
  // texts + 62 bytes.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  std::string version;
  OrvFugcParams params;
};
