/*
 * Copies a tone table's entries into a one-curve table, taking no more than both lutSize and the
 * stored vector allow.
 */
#include "orvToneTableLut.h"

#include <algorithm>

#include "Tsc1DLutT.h"

ConstDroskSmartPtr<Tsc1DLut> orvToneTableLut(const OrvToneTable &table) {
  const std::int32_t entries = std::min(table.lutSize, static_cast<std::int32_t>(table.toneLut.size()));
  short none = 0;
  // The local gives an empty or negative-sized table a pointer that is not null.
  short *first = entries > 0 ? const_cast<short *>(table.toneLut.data()) : &none;
  return ConstDroskSmartPtr<Tsc1DLut>(
      new Tsc1DLutT<short>(first, 1, entries > 0 ? entries : 0, Tsc1DLutT<short>::copy));
}
