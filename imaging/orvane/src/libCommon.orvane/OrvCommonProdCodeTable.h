// The film speeds of colour-negative films by product code (0 to 127) and
// generation code (0 to 15), read once per process from the common file
// common-ProdCodeTable.dpi: one row of up to sixteen speeds a line,
// separated by commas and/or blanks. A film the file does not name has
// speed 0 ("no known speed"); data lines beyond the 128th are ignored.
#pragma once

#include <cstdint>
#include <istream>

#include "OrvError.h"

class OrvCommonProdCodeTable {
 public:
  static constexpr std::int32_t kProductCodes = 128;
  static constexpr std::int32_t kGenCodes = 16;
  static constexpr std::int32_t kEntries = kProductCodes * kGenCodes;

  // Loads the table unless it is loaded. Loading, the flag and look-ups
  // share one lock, so two first users load it once.
  static OrvErrorPtr initialize();
  // The speed, loading the table first when needed (its error is dropped);
  // 0 without a table or outside the codes' ranges.
  static std::int16_t getValue(std::int32_t productCode, std::int32_t genCode);
  // The name the engine's readings use.
  static std::int16_t getFilmIso(std::int32_t productCode, std::int32_t genCode) {
    return getValue(productCode, genCode);
  }

  // One data line into a row of kGenCodes values: its first sixteen fields
  // between commas and blanks, each read as a decimal integer.
  static void readRow(const char *line, std::int16_t *row);
  // The rows of a table text into `table` (kEntries values, which the
  // caller zeroes): the reading stops at the end of the text or at a line
  // longer than 255 characters.
  static void readRows(std::istream &text, std::int16_t *table);
  // The entry of a read table, with the bounds of getValue.
  static std::int16_t lookUp(const std::int16_t *table, std::int32_t productCode, std::int32_t genCode);
  // Forgets the loaded table. The engine keeps it for the life of the
  // process; tests start again from another install folder.
  static void unload();
};
