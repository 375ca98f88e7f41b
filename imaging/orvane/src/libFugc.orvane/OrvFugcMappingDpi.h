// A film-contrast mapping file: which contrast each film gets ("film"
// lines) and which table file each contrast has ("contrast" lines).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvFugcMapping.h"

class OrvFugcMappingDpi : public OrvDPI {
 public:
  static constexpr std::uint32_t kFileLimit = 8192;

  OrvFugcMappingDpi();
  explicit OrvFugcMappingDpi(const std::string &path);
  OrvFugcMappingDpi(const OrvFugcMappingDpi &other);
  ~OrvFugcMappingDpi() override;

  // "film = <Dx1> <Dx2> <Iso> <contrast>" and "contrast = <contrast>
  // <lut key>" lines; the first entry of a film or contrast wins.
  OrvErrorPtr readAscii(const std::string &path);

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // key, version and the mapping's image.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  std::string version;
  OrvFugcMapping mapping;
};
