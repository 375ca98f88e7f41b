// One frame's three-band table: entries per band, bands, the table band
// after band and a name. A new record is the identity of 4096 entries,
// "Default_Lut".
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

class Orv3BandLutParams {
 public:
  Orv3BandLutParams();
  Orv3BandLutParams(const Orv3BandLutParams &) = delete;
  Orv3BandLutParams &operator=(const Orv3BandLutParams &) = delete;

  std::ostream &print(std::ostream &stream) const;

  std::int16_t numLut = 4096;
  std::int16_t numBands = 3;
  std::unique_ptr<std::int16_t[]> pLut;
  // None when it could not be made.
  std::unique_ptr<char[]> lutName;
};
