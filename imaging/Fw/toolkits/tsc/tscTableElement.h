// The element types of the look-up tables: each type's precision code and
// its name in a table's text form, and a call of a generic function with
// a sample of the type a precision code names.
#pragma once

#include <cstdint>

#include "Tsc1DLut.h"

template <class T>
struct TscTableElement;
template <>
struct TscTableElement<unsigned char> {
  static constexpr const char *text = "unsigned char";
  static constexpr std::int32_t precision = Tsc1DLut::unsignedChar;
};
template <>
struct TscTableElement<short> {
  static constexpr const char *text = "short";
  static constexpr std::int32_t precision = Tsc1DLut::signedShort;
};
template <>
struct TscTableElement<std::int32_t> {
  static constexpr const char *text = "long";
  static constexpr std::int32_t precision = Tsc1DLut::signedLong;
};
template <>
struct TscTableElement<float> {
  static constexpr const char *text = "float";
  static constexpr std::int32_t precision = Tsc1DLut::singleFloat;
};
template <>
struct TscTableElement<double> {
  static constexpr const char *text = "double";
  static constexpr std::int32_t precision = Tsc1DLut::doubleFloat;
};
template <>
struct TscTableElement<signed char> {
  static constexpr const char *text = "char";
  static constexpr std::int32_t precision = Tsc1DLut::signedChar;
};
template <>
struct TscTableElement<unsigned short> {
  static constexpr const char *text = "unsigned short";
  static constexpr std::int32_t precision = Tsc1DLut::unsignedShort;
};
template <>
struct TscTableElement<std::uint32_t> {
  static constexpr const char *text = "unsigned long";
  static constexpr std::int32_t precision = Tsc1DLut::unsignedLong;
};

// f(T()) for the precision's element type T; false (f not called) for a
// code of no table type.
template <class F>
bool tscWithTableElement(std::int32_t precision, F &&f) {
  switch (precision) {
    case Tsc1DLut::unsignedChar: f((unsigned char)0); return true;
    case Tsc1DLut::signedShort: f(short(0)); return true;
    case Tsc1DLut::signedLong: f(std::int32_t(0)); return true;
    case Tsc1DLut::singleFloat: f(0.0f); return true;
    case Tsc1DLut::doubleFloat: f(0.0); return true;
    case Tsc1DLut::signedChar: f((signed char)0); return true;
    case Tsc1DLut::unsignedShort: f((unsigned short)0); return true;
    case Tsc1DLut::unsignedLong: f(std::uint32_t(0)); return true;
    default: return false;
  }
}

// The written name of a precision's element type; "unknown" for a code of
// no table type.
inline const char *tscPrecisionName(std::int32_t precision) {
  const char *name = "unknown";
  tscWithTableElement(precision, [&](auto sample) { name = TscTableElement<decltype(sample)>::text; });
  return name;
}
