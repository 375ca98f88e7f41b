// Reads a byte image that OrvBytesOut wrote, field by field in the same
// order.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

class OrvBytesIn {
 public:
  explicit OrvBytesIn(const void *bytes) : at(static_cast<const unsigned char *>(bytes)) {}

  template <class T>
  OrvBytesIn &take(T &value) {
    static_assert(std::is_arithmetic<T>::value || std::is_enum<T>::value, "numbers only");
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return *this;
  }
  // The name a field list calls for either direction (OrvBytesOut::field).
  template <class T>
  void field(T &value) {
    take(value);
  }
  template <class T>
  T next() {
    T value{};
    take(value);
    return value;
  }
  // The characters up to the NUL, which is passed over.
  OrvBytesIn &text(std::string &value) {
    const char *begin = reinterpret_cast<const char *>(at);
    const std::size_t length = std::strlen(begin);
    value.assign(begin, length);
    at += length + 1;
    return *this;
  }
  // `length` characters with no NUL after them.
  OrvBytesIn &chars(std::string &value, std::size_t length) {
    value.assign(reinterpret_cast<const char *>(at), length);
    at += length;
    return *this;
  }
  // A field of `width` bytes: the characters before its first NUL, at most
  // `kept` of them.
  OrvBytesIn &fixedText(std::string &value, std::size_t width, std::size_t kept) {
    const char *begin = reinterpret_cast<const char *>(at);
    std::size_t length = 0;
    while (length < width && length < kept && begin[length] != '\0') ++length;
    value.assign(begin, length);
    at += width;
    return *this;
  }

 private:
  const unsigned char *at;
};
