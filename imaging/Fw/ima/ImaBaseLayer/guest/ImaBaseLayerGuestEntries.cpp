// Entries of the graph's base layer: readable type names, values and units,
// element types, data organisations and kernel quantisation. Emulated calls
// run without the DLL's exception tables, so each entry answers the inputs
// it cannot take by its result instead of letting the library throw.
#include <string>

#include "ImaCoreMisc.h"
#include "ImaKernelQuantization.h"
#include "ImaRectBuffer.h"
#include "ImaSimpleDataOrg.h"
#include "ImaValue.h"
#include "KorvelIMAuEntries.h"
#include "imaDecimalText.h"
#include "imaHexDigits.h"
#include "imaNumberText.h"
#include "readableTypeName.h"
#include "simplifyTypeName.h"

namespace ima_base_layer_guest_entries {

bool convertible(std::int32_t from, std::int32_t to) {
  const ImaUnitInfo *source = findUnit(from), *target = findUnit(to);
  return source != nullptr && target != nullptr &&
         (from == IMA_UNIT_ARBITRARY || to == IMA_UNIT_ARBITRARY || source->baseUnit == target->baseUnit);
}

}  // namespace ima_base_layer_guest_entries

using ima_base_layer_guest_entries::convertible;

extern "C" {

char *IMA_CDECL DroskSimplifyTypeName(const char *raw, char *buffer, std::uint32_t size) {
  return simplifyTypeName(raw, buffer, size);
}

const char *IMA_CDECL DroskReadableTypeName(const char *raw) { return readableTypeName(raw); }

std::uint32_t IMA_CDECL ImaHexDigitsText(std::uint32_t value, std::uint32_t minDigits, char *buffer,
                                         std::uint32_t size) {
  const std::string digits = imaHexDigits(value, minDigits);
  if (buffer == nullptr || digits.size() >= size) return 0;
  digits.copy(buffer, digits.size());
  buffer[digits.size()] = '\0';
  return static_cast<std::uint32_t>(digits.size());
}

std::uint32_t IMA_CDECL ImaNumberTextOf(const double *value, std::uint32_t decimals, char *buffer,
                                        std::uint32_t size) {
  const std::string text = decimals != 0 ? imaDecimalText(*value) : imaNumberText(*value);
  if (buffer == nullptr || text.size() >= size) return 0;
  text.copy(buffer, text.size());
  buffer[text.size()] = '\0';
  return static_cast<std::uint32_t>(text.size());
}

std::uint32_t IMA_CDECL ImaValueConvertNumber(const double *number, std::int32_t from, std::int32_t to, double *out) {
  if (!convertible(from, to)) return 0;
  *out = ImaValue::convertNumber(*number, from, to);
  return 1;
}

std::uint32_t IMA_CDECL ImaValueCompare(const double *a, std::int32_t unitA, const double *b, std::int32_t unitB) {
  if (!convertible(unitB, unitA)) return 0xFFFFFFFFu;
  const ImaValue left(*a, unitA), right(*b, unitB);
  return (left == right ? 1u : 0u) | (left < right ? 2u : 0u) | (left <= right ? 4u : 0u);
}

std::uint32_t IMA_CDECL ImaDataTypeMinMax(std::int32_t code, double *out) {
  if (static_cast<std::uint32_t>(code) > ImaDataType::UnsignedLong) return 0;
  ImaCoreMisc::getDataTypeMinMaxValues(ImaDataType(code), out[0], out[1]);
  return 1;
}

std::uint32_t IMA_CDECL ImaSimpleDataOrgLayout(std::int32_t width, std::int32_t height, std::int32_t code,
                                               std::int32_t bands, std::int32_t layout, std::int32_t *out) {
  if (static_cast<std::uint32_t>(layout) > Explicit || bands < 1) return 0;
  const ImaSimpleDataOrg org(width, height, ImaDataType(code), bands, static_cast<ImaLayout>(layout));
  std::uint32_t words = 0;
  out[words++] = org.pixelStride;
  out[words++] = org.lineStride;
  out[words++] = org.byteSize();
  for (const std::int32_t offset : org.bandOffsets) out[words++] = offset;
  return words;
}

std::uint32_t IMA_CDECL ImaCopyConvert(std::int32_t from, std::int32_t to, std::int32_t count, std::uint8_t *source,
                                       std::uint8_t *destination) {
  if (static_cast<std::uint32_t>(from) > ImaDataType::UnsignedLong ||
      static_cast<std::uint32_t>(to) > ImaDataType::UnsignedLong)
    return 0;
  ImaRectBuffer in(count, 1, 1, PixelInterleaved, ImaDataType(from), source, false);
  ImaRectBuffer out(count, 1, 1, PixelInterleaved, ImaDataType(to), destination, false);
  out.copyFrom(in, out.getRect());
  return 1;
}

std::uint32_t IMA_CDECL ImaQuantizeKernel(const double *values, std::int32_t n, std::int32_t precision,
                                          std::int32_t *scale, std::int32_t *negativeSum, std::int32_t *coefficients) {
  return quantizeKernel(values, n, precision, *scale, *negativeSum, coefficients) ? 1 : 0;
}

std::uint32_t IMA_CDECL ImaPrepareSeparableKernels(const double *first, std::int32_t m, std::int32_t allowance,
                                                   const double *second, std::int32_t n, std::int32_t reserve,
                                                   std::uint32_t flags, std::int32_t *firstTable,
                                                   std::int32_t *secondTable, std::uint64_t *firstPacked,
                                                   std::uint64_t *secondPacked) {
  return prepareSeparableKernels(first, m, allowance, second, n, reserve, (flags & 1) != 0, (flags & 2) != 0,
                                 firstTable, secondTable, firstPacked, secondPacked)
             ? 1
             : 0;
}

}  // extern "C"
