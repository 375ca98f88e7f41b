// The values of a TIFF tag entry by the entry's actual class and count
// (never by its type code alone), and a new entry made from values.
#pragma once

#include <cstdint>
#include <memory>

#include "PmtStoredValues.h"
#include "TiffTagEntry.h"

// False for an entry of a class that holds no such values.
bool pmtTiffTagValues(const TiffTagEntry &entry, PmtStoredValues &out);
// The entry of field type `type` (1 to 12): a text for 2, otherwise one
// value or a vector of them in the type's element type (rationals and
// floats as floats, signed and unsigned longs as 32-bit integers).
std::unique_ptr<TiffTagEntry> pmtMakeTiffTag(std::uint16_t tag, std::uint16_t type, const PmtStoredValues &values);
