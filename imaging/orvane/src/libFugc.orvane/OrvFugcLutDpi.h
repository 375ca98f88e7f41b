// A film-contrast look-up-table file: the table's own base density and
// three tables (red, green, blue) of 4096 densities each. A default one
// is the identity with base density 500.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"

class OrvFugcLutDpi : public OrvDPI {
 public:
  static constexpr std::int32_t kEntries = 4096;
  // A text file is read whole within this many bytes.
  static constexpr std::uint32_t kFileLimit = 328704;

  OrvFugcLutDpi();
  // The file over the defaults; a reading error becomes the status (what
  // was read before it stays).
  explicit OrvFugcLutDpi(const std::string &path);
  OrvFugcLutDpi(const OrvFugcLutDpi &other);
  // Key, flag, texts and tables; the status stays.
  OrvFugcLutDpi &operator=(const OrvFugcLutDpi &other) = default;
  ~OrvFugcLutDpi() override;

  // Header lines "key", "version", "aTableDmin" before the rows; rows of
  // index and one or three values, indexes 0, 1, 2, …; after the last row
  // every channel rises by one an entry; all entries held to 0 … 4095.
  OrvErrorPtr readAscii(const std::string &path);

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // key, version, base density and the three tables: the texts + 24584.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  // The table of channel 0 (red), 1 (green) or 2 (blue).
  std::int16_t *channel(std::int32_t index) { return tables.data() + index * kEntries; }
  const std::int16_t *channel(std::int32_t index) const { return tables.data() + index * kEntries; }

  std::string version;
  std::int16_t aTableDmin[3] = {500, 500, 500};
  std::array<std::int16_t, 3 * kEntries> tables{};
};
