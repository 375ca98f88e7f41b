// How much the engine's printers write: one process-wide level, 4 from load
// on (initialised data, valid without start-up code) and never changed.
// Each printer compares it with the level that its detail needs and writes
// orvNotDumpedText in place of what the level withholds.
#pragma once

#include <cstdint>
#include <string>

std::int32_t orvGetDumpLevel() noexcept;
bool orvIsDumpLevel(std::int32_t level) noexcept;
// "not dumped due to dump Level of: <level>"
std::string orvNotDumpedText();

class OrvDump {
 public:
  // The level is above 2: tables and most analysis results are printed.
  static bool isDetailed() noexcept;
};
