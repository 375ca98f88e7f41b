// Conversion of samples between hardware descriptors: byte swaps of 16-,
// 32- and 64-bit numbers and VAX F/G to and from IEEE, numbered 0 (none) to
// 11, each as an element routine, a whole-buffer routine in place and a
// whole-buffer routine that converts while copying. The routine is chosen
// once per file from the two descriptors and the kind of number.
#pragma once

#include <cstdint>

#include "ImaDataType.h"
#include "ImaHardwareDesc.h"
#include "ImaSimpleDataOrg.h"

using ImaElementConverter = void (*)(void *element);
// Every sample of the organisation, from the buffer start.
using ImaInPlaceConverter = void (*)(std::uint8_t *start, const ImaSimpleDataOrg &org);
// Every sample copied from source to destination and converted there;
// nothing happens when width, height or band count differ, or for height 0.
using ImaCopyConverter = void (*)(const std::uint8_t *source, const ImaSimpleDataOrg &sourceOrg,
                                  std::uint8_t *destination, const ImaSimpleDataOrg &destinationOrg);

void noConversion(void *element);
void swapBytes2(void *element);
void swapBytes4(void *element);
void swapBytes8(void *element);

// 0 one-byte numbers, 1 16-bit and 2 32-bit integers, 3 float, 4 double.
std::int32_t conversionKind(const ImaDataType &type);
std::int32_t conversionIndex(const ImaHardwareDesc &source, const ImaHardwareDesc &destination, std::int32_t kind);
ImaElementConverter selectElementConverter(const ImaHardwareDesc &source, const ImaHardwareDesc &destination,
                                           std::int32_t kind);
ImaInPlaceConverter selectInPlaceConverter(const ImaHardwareDesc &source, const ImaHardwareDesc &destination,
                                           std::int32_t kind);
ImaCopyConverter selectCopyConverter(const ImaHardwareDesc &source, const ImaHardwareDesc &destination,
                                     std::int32_t kind);
// The do-nothing buffer routines, which callers compare against.
ImaInPlaceConverter noInPlaceConversion();
ImaCopyConverter noCopyConversion();
