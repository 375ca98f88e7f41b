/*
 * Makes the identity record and prints a record; both find an entry at band * numLut + index, so
 * the counts must describe the table held.
 */
#include "Orv3BandLutParams.h"

#include <cstring>
#include <new>

#include "OrvDump.h"

Orv3BandLutParams::Orv3BandLutParams() {
  pLut.reset(new (std::nothrow) std::int16_t[static_cast<std::size_t>(numLut) * numBands]);
  if (!pLut) {
    // Zero counts keep the loop below away from the missing table.
    numLut = 0;
    numBands = 0;
  }
  for (std::int32_t b = 0; b < numBands; ++b)
    for (std::int32_t i = 0; i < numLut; ++i) pLut[b * numLut + i] = static_cast<std::int16_t>(i);
  static const char kDefault[] = "Default_Lut";
  lutName.reset(new (std::nothrow) char[sizeof kDefault]);
  if (lutName) std::memcpy(lutName.get(), kDefault, sizeof kDefault);
}

std::ostream &Orv3BandLutParams::print(std::ostream &stream) const {
  stream << "Orv3BandLutParams:\n  LUT_NAME = " << (lutName ? lutName.get() : "NO NAME STORED") << "\n"
         << "  NUM_LUT = " << numLut << "\n  NUM_BANDS  = " << numBands << "\n";
  if (!pLut) return stream << "  LUT_DATA = Null\n";
  if (!OrvDump::isDetailed()) return stream << "  LUT_DATA = " << orvNotDumpedText() << "\n";
  for (std::int32_t b = 0; b < numBands; ++b) {
    stream << "  LUT_DATA[" << b + 1 << "] = \n";
    // A line ends after 16 values; 4096 is a multiple of 16, so a full band ends with a line end.
    for (std::int32_t i = 0; i < numLut; ++i) stream << pLut[b * numLut + i] << (i % 16 == 15 ? "\n" : " ");
  }
  return stream << "\n";
}
