// Writes a parameter file's byte image: texts as their characters and one
// NUL, numbers little-endian in their own width, one after the other with
// no gaps (the build's byte order is little-endian on both targets).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

class OrvBytesOut {
 public:
  explicit OrvBytesOut(void *bytes) : at(static_cast<unsigned char *>(bytes)) {}

  template <class T>
  OrvBytesOut &put(const T &value) {
    static_assert(std::is_arithmetic<T>::value || std::is_enum<T>::value, "numbers only");
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
    return *this;
  }
  // The name a field list calls for either direction (OrvBytesIn::field).
  template <class T>
  void field(const T &value) {
    put(value);
  }
  OrvBytesOut &text(const std::string &value) {
    std::memcpy(at, value.c_str(), value.size() + 1);
    at += value.size() + 1;
    return *this;
  }
  // The characters alone, no NUL.
  OrvBytesOut &chars(const std::string &value) {
    std::memcpy(at, value.data(), value.size());
    at += value.size();
    return *this;
  }
  // A field of `width` bytes: the text (cut to width) and NULs after it.
  OrvBytesOut &fixedText(const std::string &value, std::size_t width) {
    const std::size_t length = value.size() < width ? value.size() : width;
    std::memcpy(at, value.data(), length);
    std::memset(at + length, 0, width - length);
    at += width;
    return *this;
  }

 private:
  unsigned char *at;
};
