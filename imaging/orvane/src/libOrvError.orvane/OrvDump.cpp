/*
 * Answers from one constant: at level 4, orvIsDumpLevel() accepts levels up to 4,
 * orvNotDumpedText() names 4 and isDetailed() is true.
 */
#include "OrvDump.h"

namespace orv_dump {

const std::int32_t dumpLevel = 4;

}  // namespace orv_dump

std::int32_t orvGetDumpLevel() noexcept { return orv_dump::dumpLevel; }

bool orvIsDumpLevel(std::int32_t level) noexcept { return orv_dump::dumpLevel >= level; }

std::string orvNotDumpedText() { return "not dumped due to dump Level of: " + std::to_string(orv_dump::dumpLevel); }

bool OrvDump::isDetailed() noexcept { return orv_dump::dumpLevel > 2; }
