/*
 * Translates between element type codes, type identities and names. The constructor turns a code
 * into an identity and a size, code() finds the way back by comparing identities, and name()
 * builds on code(). The names of the codes are collected in one table, which fromName, codeName
 * and the stream operators share, so a written sample type name reads back as the same code.
 */
#include "ImaDataType.h"

#include <array>
#include <istream>
#include <ostream>

#include "DroskProcessWide.h"
#include "ImaCoreMisc.h"

namespace ima_data_type {

// The codes in the order in which a descriptor is matched against them.
constexpr std::int32_t kMatchOrder[] = {0, 1, 2, 3, 4, 5, 7, 6};

struct CodeNames {
  std::array<std::string, 10> names;
  CodeNames() {
    // name() must not use codeName, which would ask for this table while it is still being built.
    for (std::int32_t code = 0; code < 10; ++code) names[static_cast<std::size_t>(code)] = ImaDataType(code).name();
  }
};

DroskProcessWide<CodeNames> codeNames;

}  // namespace ima_data_type

ImaDataType::ImaDataType(std::int32_t typeCode) {
  switch (typeCode) {
    case UnsignedChar: *this = ImaDataType(typeid(unsigned char), 1); break;
    case Short: *this = ImaDataType(typeid(std::int16_t), 2); break;
    case Long: *this = ImaDataType(typeid(std::int32_t), 4); break;
    case Float: *this = ImaDataType(typeid(float), 4); break;
    case Double: *this = ImaDataType(typeid(double), 8); break;
    case UnsignedShort: *this = ImaDataType(typeid(std::uint16_t), 2); break;
    case Char: *this = ImaDataType(typeid(char), 1); break;
    case UnsignedLong: *this = ImaDataType(typeid(std::uint32_t), 4); break;
    case Mixed: *this = ImaDataType(typeid(MixedClass), 0); break;
    // Like the mixed type, the error type has size 0, so a byte count computed from it comes to
    // nothing.
    default: *this = ImaDataType(typeid(ErrorClass), 0); break;
  }
}

std::int32_t ImaDataType::code() const {
  // Only the identity counts here, not the size. In C++ signed char is a type distinct from char,
  // so a descriptor made from it matches no candidate and gives Error.
  for (const std::int32_t candidate : ima_data_type::kMatchOrder)
    if (*identity == ImaDataType(candidate).typeIdentity()) return candidate;
  return *identity == typeid(MixedClass) ? Mixed : Error;
}

std::string ImaDataType::name() const {
  // The sample types are named as the 32-bit Windows compiler names them,
  // which is how graphs and messages have always spelled them.
  switch (code()) {
    case UnsignedChar: return "unsigned char";
    case Short: return "short";
    case Long: return "long";
    case Float: return "float";
    case Double: return "double";
    case UnsignedShort: return "unsigned short";
    case Char: return "char";
    case UnsignedLong: return "unsigned long";
    default: return ImaCoreMisc::className(*identity);
  }
}

bool ImaDataType::isTypeSwitchSupported() const {
  const std::int32_t c = code();
  return c == UnsignedChar || c == Short || c == Float;
}

bool ImaDataType::operator==(const ImaDataType &other) const {
  return identity == other.identity || (size == other.size && *identity == *other.identity);
}

ImaDataType ImaDataType::fromName(const std::string &text) {
  for (const std::int32_t candidate : ima_data_type::kMatchOrder)
    if (codeName(candidate) == text) return ImaDataType(candidate);
  // The match is exact, and text that matches no name gives the error type without an exception.
  return ImaDataType(codeName(Mixed) == text ? Mixed : Error);
}

const std::string &ImaDataType::codeName(std::int32_t typeCode) {
  // The cast turns negative codes into large values, so one comparison covers both ends: -1
  // becomes 4294967295 and is named as Error.
  const std::uint32_t index = static_cast<std::uint32_t>(typeCode) < 10 ? static_cast<std::uint32_t>(typeCode) : static_cast<std::uint32_t>(Error);
  return ima_data_type::codeNames.get().names[index];
}

std::istream &operator>>(std::istream &stream, ImaDataType &type) {
  std::string word;
  stream >> word;
  // Names such as "unsigned short" span two words, and >> stops at the space. The words are joined
  // with one space, however many the input had. An unknown name does not put the stream in a
  // failed state; the caller has to look for the error type.
  if (word == "unsigned") {
    std::string second;
    stream >> second;
    word += ' ' + second;
  }
  type = ImaDataType::fromName(word);
  return stream;
}

std::istream &operator>>(std::istream &stream, ImaDataTypeCode &code) {
  ImaDataType type;
  stream >> type;
  code.code = type.code();
  return stream;
}

std::ostream &operator<<(std::ostream &stream, ImaDataTypeCode code) {
  return stream << ImaDataType::codeName(code.code);
}
