// A sharpening-recommendation parameter file as the cache keeps it. The
// byte image carries the base key and flag, the record's texts and its
// seven coefficients, not the gray point: a file read back from the cache
// keeps the gray point it already holds.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvSharpenRecommendParams.h"

class OrvSharpenRecommendDpi : public OrvDPI {
 public:
  OrvSharpenRecommendDpi();
  // The file over the defaults; a reading error becomes the status.
  explicit OrvSharpenRecommendDpi(const std::string &path);
  // The base key and flag, the record and the other's status.
  OrvSharpenRecommendDpi(const OrvSharpenRecommendDpi &other);
  ~OrvSharpenRecommendDpi() override;

  // 301 "Can't open '<path>'." or "Error reading '<path>' at line <n>"
  // (the record left as it was).
  OrvErrorPtr readAscii(const std::string &path);
  // The key the file gives itself (empty without a key line: the
  // installer then keys it by its name).
  const std::string &declaredKey() const { return params.key; }

  // "# OrvSharpenRecommendDpi:" and the record.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  OrvSharpenRecommendParams params;
};
