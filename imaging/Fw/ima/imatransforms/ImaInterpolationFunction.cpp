#include "ImaInterpolationFunction.h"

#include <cstdint>
#include <string>

#include "ImaError.h"

template <>
void writeAttributeValue<ImaInterpolationFunction>(std::ostream &stream, const ImaInterpolationFunction &value) {
  stream << reinterpret_cast<std::uintptr_t>(value);
}

template <>
void readAttributeValue<ImaInterpolationFunction>(std::istream &stream, ImaInterpolationFunction &value) {
  stream >> std::ws;
  if (stream.peek() == 'N') {
    char word[4] = {};
    stream.read(word, 4);
    value = nullptr;
    return;
  }
  long long number = -1;
  if (stream >> number && number == 0) {
    value = nullptr;
    return;
  }
  stream.setstate(std::ios::failbit);
  throw ImaError(13, "An interpolation function cannot be read from text; only NULL or 0 are accepted",
                 "ImaResampleOperation", __LINE__);
}
