/*
 * Turns a group code into a newly allocated operand. Constant arrays pair each code with a
 * function that default-constructs one class: the three class templates have an array each, with
 * codes computed from a base, and the remaining classes share one array whose codes come from the
 * classes themselves. A request looks its code up in the arrays and calls the function that was
 * found, so one object is made for a known code and none for an unknown one. There is no mutable
 * state, and the caller owns the object returned.
 */
#include "orvMakeBlankOperand.h"

#include <iterator>

#include "OrvAdaptSharpOperand.h"
#include "OrvArfOperand.h"
#include "OrvAseaOperand.h"
#include "OrvAreaOperand.h"
#include "OrvAstOperand.h"
#include "OrvBBASOperand.h"
#include "OrvBlackPrintingOperand.h"
#include "OrvBlemishOperand.h"
#include "OrvCitrasOperand.h"
#include "OrvDateOperand.h"
#include "OrvDeRenderOperand.h"
#include "OrvDustOperand.h"
#include "OrvDyefadeOperand.h"
#include "OrvElementType.h"
#include "OrvFalloffOperand.h"
#include "OrvGainOffsetOperand.h"
#include "OrvJpegDeblockOperand.h"
#include "OrvKernel.h"
#include "OrvLut.h"
#include "OrvMatrix.h"
#include "OrvNeutralGammaAdjustOperand.h"
#include "OrvNoiseFilteringOperand.h"
#include "OrvNraOperand.h"
#include "OrvPfdOperand.h"
#include "OrvPnrOperand.h"
#include "OrvProfileOperand.h"
#include "OrvRedEyeOperand.h"
#include "OrvReRenderOperand.h"
#include "OrvScratchOperand.h"
#include "OrvShastaOperand.h"

namespace orv_make_blank_operand {

using Maker = OrvOperand *(*)();

// A constructor has no address, so this wrapper gives each class one plain function that can sit
// in an array. Operand must derive from OrvOperand and have a default constructor, or its entry
// does not compile.
template <class Operand>
OrvOperand *make() {
  return new Operand();
}

struct Entry {
  std::int32_t groupCode;
  Maker maker;
};

// Matrices 903 to 910, kernels 911 to 918 and look-up tables 919 to 926, in
// the element order of OrvElementType.
template <template <class> class Table, std::int32_t base>
constexpr Entry tableEntries[] = {
    {base + OrvElementType<std::uint8_t>::groupIndex, make<Table<std::uint8_t>>},
    {base + OrvElementType<std::int8_t>::groupIndex, make<Table<std::int8_t>>},
    {base + OrvElementType<std::uint16_t>::groupIndex, make<Table<std::uint16_t>>},
    {base + OrvElementType<std::int16_t>::groupIndex, make<Table<std::int16_t>>},
    {base + OrvElementType<std::uint32_t>::groupIndex, make<Table<std::uint32_t>>},
    {base + OrvElementType<std::int32_t>::groupIndex, make<Table<std::int32_t>>},
    {base + OrvElementType<float>::groupIndex, make<Table<float>>},
    {base + OrvElementType<double>::groupIndex, make<Table<double>>},
};

// The named operands, each made with its blank construction (the tables'
// classes then carry 105 in their status until their tags fill them).
template <class Operand>
constexpr Entry namedEntry() {
  // The code is read from the class, so the array cannot disagree with it; it must be a
  // compile-time constant because the array is constexpr.
  return {Operand::kGroupCode, make<Operand>};
}

// The order here has no effect on the result while the codes are distinct. A class left out makes
// orvMakeBlankOperand return null for its code.
constexpr Entry namedEntries[] = {
    namedEntry<OrvFalloffOperand>(),  namedEntry<OrvJpegDeblockOperand>(),        namedEntry<OrvAstOperand>(),
    namedEntry<OrvCitrasOperand>(),   namedEntry<OrvProfileOperand>(),            namedEntry<OrvDyefadeOperand>(),
    namedEntry<OrvGainOffsetOperand>(), namedEntry<OrvNoiseFilteringOperand>(),   namedEntry<OrvNeutralGammaAdjustOperand>(),
    namedEntry<OrvBlackPrintingOperand>(), namedEntry<OrvDeRenderOperand>(),      namedEntry<OrvReRenderOperand>(),
    namedEntry<OrvPfdOperand>(),      namedEntry<OrvAdaptSharpOperand>(),         namedEntry<OrvAreaOperand>(),
    namedEntry<OrvArfOperand>(),      namedEntry<OrvShastaOperand>(),             namedEntry<OrvNraOperand>(),
    namedEntry<OrvPnrOperand>(),      namedEntry<OrvBBASOperand>(),
    namedEntry<OrvAseaOperand>(),
    // The defect operands, scratch to blemish.
    namedEntry<OrvScratchOperand>(), namedEntry<OrvRedEyeOperand>(), namedEntry<OrvDustOperand>(),
    namedEntry<OrvDateOperand>(), namedEntry<OrvBlemishOperand>(),
};

// Linear search; the first match wins, and `end` is one past the last entry.
Maker findIn(const Entry *begin, const Entry *end, std::int32_t groupCode) {
  for (const Entry *entry = begin; entry != end; ++entry)
    if (entry->groupCode == groupCode) return entry->maker;
  return nullptr;
}

// For example, findTable<OrvKernel, 911>(917) finds the float entry, whose index is 6: 911 + 6 =
// 917.
template <template <class> class Table, std::int32_t base>
Maker findTable(std::int32_t groupCode) {
  return findIn(std::begin(tableEntries<Table, base>), std::end(tableEntries<Table, base>), groupCode);
}

}  // namespace orv_make_blank_operand

// The braced list is built before the loop starts, so all four searches run each time; they yield
// function pointers only, and nothing is allocated until a maker is called. Code 922 gives null
// from the matrices and kernels, then matches the int16 look-up table, 919 + 3.
OrvOperand *orvMakeBlankOperand(std::int32_t groupCode) {
  using namespace orv_make_blank_operand;
  for (const Maker maker : {findTable<OrvMatrix, 903>(groupCode), findTable<OrvKernel, 911>(groupCode),
                            findTable<OrvLut, 919>(groupCode),
                            findIn(std::begin(namedEntries), std::end(namedEntries), groupCode)})
    if (maker != nullptr) return maker();
  return nullptr;
}
