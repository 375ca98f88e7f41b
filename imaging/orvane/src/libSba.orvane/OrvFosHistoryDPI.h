// The film-order history of one source type: its entries, kept in the
// parameter-file cache (never in a file) under
// "fos-history-srcType-<n>.dpi" for the life of the cache.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "OrvDPI.h"
#include "OrvFosHistory.h"

class OrvFosHistoryDPI : public OrvDPI {
 public:
  static constexpr std::uint32_t kEntrySize = 60;

  static std::string keyOf(std::int32_t sourceType);

  // The history in the cache, or none: a missing item is an empty history,
  // not an error.
  explicit OrvFosHistoryDPI(std::int32_t sourceType);
  OrvFosHistoryDPI(const OrvFosHistoryDPI &other);
  ~OrvFosHistoryDPI() override;

  // The first entry of the three values, or null.
  OrvFosHistory *find(std::int16_t srcInfo1, std::int16_t srcInfo2, std::int16_t srcInfo3);
  // Stores the history under its key.
  OrvErrorPtr store();

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The source type, the entry count, then 60 bytes per entry.
  OrvErrorPtr copyToBytes(void *bytes) override;
  // Appends the stored entries.
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  std::int32_t sourceType;
  std::vector<OrvFosHistory> entries;
};
