// A digital scene balance parameter file: the keys of the common rendering
// files it uses, the pax image's size and ratio, the three buttons, and 27
// tuning vectors of one value per parameter set. The file must give every
// vector exactly as many values as it has sets.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "OrvDPI.h"
#include "OrvDSbaParams.h"

class OrvDSbaDPI : public OrvDPI {
 public:
  OrvDSbaDPI();
  // The file over the empty defaults; a reading error becomes the status.
  explicit OrvDSbaDPI(const std::string &path);
  // Every field; the copy's status is "no error".
  OrvDSbaDPI(const OrvDSbaDPI &other);
  ~OrvDSbaDPI() override;

  // 301 "Can't open '<path>'.", or "Error reading DSBA DPI '<path>'. Error
  // is:" with the reader's message; a vector whose value count is not the
  // set count is refused the same way.
  OrvErrorPtr readAscii(const std::string &path);
  // The key the file gives itself (empty without a key line).
  const std::string &declaredKey() const { return dsbaKey; }
  // The texts, scalars and vectors into `params`, then set 0 selected and
  // the selection marked as none.
  void toParams(OrvDSbaParams &params) const;

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The four texts with their NULs, the set count, the pax size, the pax
  // ratio and the buttons, then every vector's values: 40 bytes, the texts
  // and 8 per value.
  OrvErrorPtr copyToBytes(void *bytes) override;
  // Reads each vector as the set count's values, appended to it.
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  std::string dsbaKey, version, fwdLutKey, dataKey;
  std::int16_t numSets = 0;
  std::int16_t paxSize = 0;
  double paxRatio = 0, neuButton = 0, gmButton = 0, illButton = 0;
  std::array<std::vector<double>, OrvDSbaParams::kVectors> vectors;
};
