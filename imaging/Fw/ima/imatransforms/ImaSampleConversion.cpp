/*
 * Turns numbers of one machine's representation into another's through a single table of routines.
 * Two hardware descriptors and a kind of number give a row index, and the three selectors return
 * that row's element, in-place or copying routine. The buffer routines take the element routine as
 * a template parameter, so the choice is made once and not again for each sample.
 */
#include "ImaSampleConversion.h"

#include <cstring>

#include "vaxFloat.h"

namespace ima_sample_conversion {

template <int N>
void reverseBytes(void *element) {
  auto *b = static_cast<std::uint8_t *>(element);
  // Swaps from both ends towards the middle: for N = 4, byte 0 with 3 and byte 1 with 2.
  for (int i = 0; i < N / 2; ++i) {
    const std::uint8_t t = b[i];
    b[i] = b[N - 1 - i];
    b[N - 1 - i] = t;
  }
}

template <ImaElementConverter F>
void inPlace(std::uint8_t *start, const ImaSimpleDataOrg &org) {
  for (std::int32_t y = 0; y < org.height; ++y)
    for (std::int32_t b = 0; b < org.numBands; ++b)
      for (std::int32_t x = 0; x < org.width; ++x) F(start + org.offsetOf(x, y, b));
}

template <ImaElementConverter F, int Size>
void copying(const std::uint8_t *source, const ImaSimpleDataOrg &from, std::uint8_t *destination,
             const ImaSimpleDataOrg &to) {
  if (from.width != to.width || from.height != to.height || from.numBands != to.numBands || from.height == 0) return;
  for (std::int32_t y = 0; y < from.height; ++y)
    for (std::int32_t b = 0; b < from.numBands; ++b)
      for (std::int32_t x = 0; x < from.width; ++x) {
        std::uint8_t *sample = destination + to.offsetOf(x, y, b);
        // The raw bytes are moved first and converted at the destination, because F works in
        // place. The source stays unchanged, and the two layouts may place the same sample at
        // different offsets.
        std::memcpy(sample, source + from.offsetOf(x, y, b), Size);
        F(sample);
      }
}

void inPlaceNothing(std::uint8_t *, const ImaSimpleDataOrg &) {}
// Despite its place among the copying routines it moves no data: a caller given row 0 must bring
// the samples to the destination itself.
void copyingNothing(const std::uint8_t *, const ImaSimpleDataOrg &, std::uint8_t *, const ImaSimpleDataOrg &) {}

struct Routines {
  ImaElementConverter element;
  ImaInPlaceConverter inPlace;
  ImaCopyConverter copying;
};

#define IMA_ROUTINES(F, SIZE) {F, inPlace<F>, copying<F, SIZE>}

// The position of a row is the number conversionIndex returns, so rows can't be moved or inserted
// without changing the numbers there.
const Routines kRoutines[12] = {
    {noConversion, inPlaceNothing, copyingNothing},
    IMA_ROUTINES(swapBytes2, 2),
    IMA_ROUTINES(swapBytes4, 4),
    IMA_ROUTINES(swapBytes8, 8),
    IMA_ROUTINES(vaxFToIeeeBig, 4),
    IMA_ROUTINES(vaxFToIeeeLittle, 4),
    IMA_ROUTINES(vaxGToIeeeBig, 8),
    IMA_ROUTINES(vaxGToIeeeLittle, 8),
    IMA_ROUTINES(ieeeBigToVaxF, 4),
    IMA_ROUTINES(ieeeLittleToVaxF, 4),
    IMA_ROUTINES(ieeeBigToVaxG, 8),
    IMA_ROUTINES(ieeeLittleToVaxG, 8),
};

#undef IMA_ROUTINES

}  // namespace ima_sample_conversion

using ima_sample_conversion::kRoutines;

void noConversion(void *) {}
void swapBytes2(void *element) { ima_sample_conversion::reverseBytes<2>(element); }
void swapBytes4(void *element) { ima_sample_conversion::reverseBytes<4>(element); }
void swapBytes8(void *element) { ima_sample_conversion::reverseBytes<8>(element); }

std::int32_t conversionKind(const ImaDataType &type) {
  switch (type.code()) {
    case ImaDataType::Short:
    case ImaDataType::UnsignedShort:
      return 1;
    case ImaDataType::Long:
    case ImaDataType::UnsignedLong:
      return 2;
    case ImaDataType::Float:
      return 3;
    case ImaDataType::Double:
      return 4;
    default:
      return 0;
  }
}

std::int32_t conversionIndex(const ImaHardwareDesc &s, const ImaHardwareDesc &d, std::int32_t kind) {
  const bool orderDiffers = s.littleEndian != d.littleEndian;
  const bool formatDiffers = s.ieeeFloat != d.ieeeFloat;
  if (!orderDiffers && !formatDiffers) return 0;
  switch (kind) {
    case 1:
      return orderDiffers ? 1 : 0;
    case 2:
      return orderDiffers ? 2 : 0;
    case 3:
      // The byte order of the IEEE side picks the routine, and that of the VAX side plays no part.
      // VAX to little-endian IEEE gives 5, vaxFToIeeeLittle; big-endian IEEE to VAX gives 8,
      // ieeeBigToVaxF.
      if (formatDiffers) return s.ieeeFloat != 0 ? (s.littleEndian != 0 ? 9 : 8) : (d.littleEndian != 0 ? 5 : 4);
      // With equal formats a float is just four bytes to reverse, so it shares row 2 with the
      // 32-bit integers.
      return orderDiffers ? 2 : 0;
    case 4:
      if (formatDiffers) return s.ieeeFloat != 0 ? (s.littleEndian != 0 ? 11 : 10) : (d.littleEndian != 0 ? 7 : 6);
      return orderDiffers ? 3 : 0;
    default:
      return 0;
  }
}

ImaElementConverter selectElementConverter(const ImaHardwareDesc &s, const ImaHardwareDesc &d, std::int32_t kind) {
  return kRoutines[conversionIndex(s, d, kind)].element;
}

ImaInPlaceConverter selectInPlaceConverter(const ImaHardwareDesc &s, const ImaHardwareDesc &d, std::int32_t kind) {
  return kRoutines[conversionIndex(s, d, kind)].inPlace;
}

ImaCopyConverter selectCopyConverter(const ImaHardwareDesc &s, const ImaHardwareDesc &d, std::int32_t kind) {
  return kRoutines[conversionIndex(s, d, kind)].copying;
}

ImaInPlaceConverter noInPlaceConversion() { return kRoutines[0].inPlace; }
ImaCopyConverter noCopyConversion() { return kRoutines[0].copying; }
