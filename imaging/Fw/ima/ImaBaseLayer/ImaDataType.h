// What one sample is: the identity of its element type and its size in
// bytes. Made from an element-type code and giving its code back.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <typeinfo>

class ImaDataType {
 public:
  enum ImaType : std::int32_t {
    UnsignedChar = 0,
    Short = 1,
    Long = 2,
    Float = 3,
    Double = 4,
    UnsignedShort = 5,
    Char = 6,
    UnsignedLong = 7,
    Mixed = 8,
    Error = 9,
  };
  // Marker types: the bands do not share one type; no valid type.
  class MixedClass {};
  class ErrorClass {};

  // Any code other than 0 to 8 gives the error type.
  explicit ImaDataType(std::int32_t code = Error);
  ImaDataType(const std::type_info &identity, std::int32_t size) : identity(&identity), size(size) {}

  std::int32_t code() const;
  // The readable name of the element type ("unsigned char", "short").
  std::string name() const;
  std::int32_t getSize() const { return size; }
  const std::type_info &typeIdentity() const { return *identity; }
  // The element types for which operations dispatch at run time.
  bool isTypeSwitchSupported() const;

  // The same identity object, or equal sizes and identities that compare
  // equal (two descriptors of one type from different modules).
  bool operator==(const ImaDataType &other) const;
  bool operator!=(const ImaDataType &other) const { return !(*this == other); }
  bool operator==(std::int32_t typeCode) const { return *this == ImaDataType(typeCode); }
  bool operator!=(std::int32_t typeCode) const { return !(*this == typeCode); }

  // The type of the name (codes 0 to 8), else the error type.
  static ImaDataType fromName(const std::string &text);
  // The name of a code, from a process-wide table of the ten names; a code
  // outside 0 to 9 is named as the error type.
  static const std::string &codeName(std::int32_t code);

 private:
  const std::type_info *identity;
  std::int32_t size;
};

// One word, or two when the first is "unsigned", taken as a type name.
std::istream &operator>>(std::istream &stream, ImaDataType &type);

// A code read and written as its type name (the error type when the name
// names none).
struct ImaDataTypeCode {
  std::int32_t code = ImaDataType::Error;
};
std::istream &operator>>(std::istream &stream, ImaDataTypeCode &code);
std::ostream &operator<<(std::ostream &stream, ImaDataTypeCode code);
