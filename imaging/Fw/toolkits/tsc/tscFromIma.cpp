/*
 * Translates an image's element code into a look-up table precision with one stateless switch.
 */
#include "tscFromIma.h"

#include "Tsc1DLut.h"

std::int32_t tscFromIma(const ImaDataType &type) {
  switch (type.code()) {
    case ImaDataType::UnsignedChar: return Tsc1DLut::unsignedChar;
    case ImaDataType::Short: return Tsc1DLut::signedShort;
    case ImaDataType::Long: return Tsc1DLut::signedLong;
    case ImaDataType::Float: return Tsc1DLut::singleFloat;
    case ImaDataType::Double: return Tsc1DLut::doubleFloat;
    case ImaDataType::Char: return Tsc1DLut::signedChar;
    case ImaDataType::UnsignedShort: return Tsc1DLut::unsignedShort;
    // Unsigned 32-bit samples end here too, although Tsc1DLut has an unsignedLong precision.
    default: return kTscNoPrecision;
  }
}
