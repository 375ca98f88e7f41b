// Entries of the analysis planes: conversion and label equivalence. They
// check their arguments before calling the toolkit, so that no exception is
// thrown where no start-up code registered the exception tables.
#include <cstring>

#include "EquivList.h"
#include "IemTPlane.h"
#include "KorvelIMAuEntries.h"
#include "iemConvert.h"

namespace iem_guest_entries {

// Larger planes have no use on these paths and could overflow the byte
// count in the 32-bit build.
constexpr std::uint32_t kMaxElements = 1u << 24;

const IemType *typeOf(std::uint32_t code) {
  switch (code) {
    case 2:
      return &IemByte;
    case 3:
      return &IemShort;
    case 4:
      return &IemFloat;
    default:
      return nullptr;
  }
}

template <class T>
void copyOut(const IemPlane &plane, void *out) {
  const IemTPlane<T> typed(plane);
  std::memcpy(out, typed.getData(), static_cast<std::size_t>(plane.getNumPixels()) * sizeof(T));
}

}  // namespace iem_guest_entries

extern "C" {

std::uint32_t IMA_CDECL IemConvertPlane(std::uint32_t fromCode, std::uint32_t toCode, std::uint32_t sansClip,
                                        const void *in, std::uint32_t rows, std::uint32_t cols, void *out) {
  using namespace iem_guest_entries;
  const IemType *from = typeOf(fromCode);
  const IemType *to = typeOf(toCode);
  if (from == nullptr || to == nullptr || rows == 0 || cols == 0 || rows > kMaxElements ||
      cols > kMaxElements / rows)
    return 1;
  const IemPlane input(*from, static_cast<std::int32_t>(rows), static_cast<std::int32_t>(cols),
                       const_cast<void *>(in), false);
  const std::int32_t rule = sansClip != 0 ? 1 : 0;
  const IemPlane result = iemConvert(input, *to, rule);
  if (toCode == 2) copyOut<unsigned char>(result, out);
  if (toCode == 3) copyOut<short>(result, out);
  if (toCode == 4) copyOut<float>(result, out);
  return 0;
}

std::uint32_t IMA_CDECL IemEquivListReplay(std::uint32_t initial, const std::int32_t *pairs, std::uint32_t pairCount,
                                           std::int32_t *out) {
  EquivList list(initial);
  for (std::uint32_t i = 0; i < pairCount; ++i) {
    const std::int32_t a = pairs[2 * i], b = pairs[2 * i + 1];
    if (a == -1) {
      *out++ = list.newLabel();
      continue;
    }
    if (a < 0 || a >= list.getLabelCount() || b < 0 || b >= list.getLabelCount()) return 0xFFFFFFFFu;
    *out++ = list.merge(a, b);
  }
  *out++ = list.classCount;
  for (std::int32_t label = 0; label < list.getLabelCount(); ++label) *out++ = list.getClass(label);
  return static_cast<std::uint32_t>(list.getLabelCount());
}

}  // extern "C"
