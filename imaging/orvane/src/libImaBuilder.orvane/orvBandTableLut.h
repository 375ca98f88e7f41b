// An operand's band table (entries per band, bands, the values band after
// band) as a look-up table of its own copy of the values, first input value
// 0, so that the graph never depends on the operand afterwards. A table
// whose counts are not positive, or whose values do not fill them, gives no
// table: the operation's set-up then refuses it instead of a read past the
// values.
#pragma once

#include <cstdint>
#include <vector>

#include "DroskSmartPtr.h"
#include "Tsc1DLut.h"

template <class T>
ConstDroskSmartPtr<Tsc1DLut> orvBandTableLut(std::int32_t entries, std::int32_t bands, const std::vector<T> &values);
