/*
 * Prints a result record as text: the scalar values, the four limit flags, then the three tables.
 * The tables are read through the record's pointers, so their owner must still be alive when a
 * record is dumped. Their entries appear only at the detailed dump level.
 */
#include "OrvContrastAdjustResults.h"

#include <iomanip>

#include "OrvDump.h"

namespace orv_contrast_adjust_results {

void printFlag(std::ostream &stream, const char *name, bool flag) {
  stream << "  " << name << " = " << (flag ? "true" : "false") << "\n";
}

// Null is tested before the dump level, so a missing table shows as NULL at either level.
void printTable(std::ostream &stream, const char *name, const std::int16_t *table, std::int32_t size) {
  stream << "  " << name << " = ";
  if (table == nullptr) {
    stream << "NULL\n";
  } else if (!OrvDump::isDetailed()) {
    stream << orvNotDumpedText() << "\n";
  } else {
    stream << "\n";
    for (std::int32_t i = 0; i < size; ++i) {
      stream << std::setw(4) << table[i] << " ";
      // A row ends after eight entries or at the last one: ten entries give rows of eight and two,
      // and eight give one row without an empty line after it.
      if (i % 8 == 7 || i + 1 == size) stream << "\n";
    }
  }
}

}  // namespace orv_contrast_adjust_results

using namespace orv_contrast_adjust_results;

std::ostream &operator<<(std::ostream &stream, const OrvContrastAdjustResults &r) {
  stream << "OrvContrastAdjustResults:\n"
         << "  lutSize = " << r.lutSize << "\n"
         << "  lowSlope = " << r.lowSlope << "\n"
         << "  highSlope = " << r.highSlope << "\n"
         << "  lowerMinSlopeLimit = " << r.lowerMinSlopeLimit << "\n"
         << "  lowerMaxSlopeLimit = " << r.lowerMaxSlopeLimit << "\n"
         << "  upperMinSlopeLimit = " << r.upperMinSlopeLimit << "\n"
         << "  upperMaxSlopeLimit = " << r.upperMaxSlopeLimit << "\n";
  printFlag(stream, "bWasLowerLimitMinReached", r.bWasLowerLimitMinReached);
  printFlag(stream, "bWasLowerLimitMaxReached", r.bWasLowerLimitMaxReached);
  printFlag(stream, "bWasUpperMinLimitReached", r.bWasUpperMinLimitReached);
  printFlag(stream, "bWasUpperMaxLimitReached", r.bWasUpperMaxLimitReached);
  // lutSize bounds all three loops, so each table that is set must hold at least that many
  // entries.
  printTable(stream, "CAdjLut", r.CAdjLut, r.lutSize);
  printTable(stream, "InToneLut", r.InToneLut, r.lutSize);
  printTable(stream, "OutToneLut", r.OutToneLut, r.lutSize);
  return stream;
}
