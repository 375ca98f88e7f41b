/*
 * Stores an element type as a decimal code and checks the range when reading it back.
 */
#include "ImaTypeCodeText.h"

#include <cstdint>
#include <istream>
#include <ostream>

void writeAttributeValue(std::ostream &stream, const ImaDataType::ImaType &value) {
  stream << static_cast<std::int32_t>(value);
}

void readAttributeValue(std::istream &stream, ImaDataType::ImaType &value) {
  std::int32_t code = ImaDataType::Error;
  // Text that isn't a number leaves value unchanged and the stream in its failed state.
  if (!(stream >> code)) return;
  value = code >= ImaDataType::UnsignedChar && code <= ImaDataType::Error ? static_cast<ImaDataType::ImaType>(code)
                                                                          : ImaDataType::Error;
}
