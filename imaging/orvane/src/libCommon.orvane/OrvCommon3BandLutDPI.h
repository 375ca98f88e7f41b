// A three-band look-up table file (".lut"): a name, the entries per band,
// the band count and the table, band after band. Its data rows carry a row
// number (not used) and one entry of each of the three bands.
//
// A table is whole or refused: the counts must come before the data, the
// band count must be 3 and the file must give every row it announces, so
// no reader writes past the table and no entry is left without a value.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "OrvDPI.h"

class OrvCommon3BandLutDPI : public OrvDPI {
 public:
  static constexpr std::uint32_t kNameSize = 256;
  static constexpr std::uint32_t kHeaderSize = kNameSize + 4;

  // The empty object that users fill from the cache: no name, no entries,
  // 3 bands, no table.
  OrvCommon3BandLutDPI();
  // Counts 0, then the file; a reading error becomes the status and what
  // was read before it stays.
  explicit OrvCommon3BandLutDPI(const std::string &path);
  OrvCommon3BandLutDPI(const OrvCommon3BandLutDPI &other);
  OrvCommon3BandLutDPI &operator=(const OrvCommon3BandLutDPI &other);
  ~OrvCommon3BandLutDPI() override;

  OrvErrorPtr readAscii(const std::string &path);
  // A copy of the table into the caller's pair; the caller's array is kept
  // when it has the size. 101 without a table.
  OrvErrorPtr getLut(std::int32_t &count, std::unique_ptr<std::int16_t[]> &buffer);
  // The name's length with its terminator.
  std::uint32_t nameLength() const;
  OrvErrorPtr getName(char *buffer) const;

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The 256-byte name field, the two counts and the table; the table part
  // is zeros for counts without a table.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  char lutName[kNameSize] = {};
  std::int16_t numLut = 0;
  std::int16_t numBands = 3;
  std::unique_ptr<std::int16_t[]> m_pLut;

 private:
  // Entries of the table the counts describe (0 unless both are positive).
  std::uint32_t entries() const;
  // A zeroed table for the counts; false when it cannot be allocated.
  bool allocate();
};
