// The twenty value types of the toolkit, the two wide-string types (and the
// shared string of the instance reader's attributes): each type's toolkit
// name and code, and its one text form, written into a narrow text and read
// from a PmtTextReader.
//
// "long" and "unsigned long" are 32-bit on every build; "char" is a signed
// 8-bit number, written and read as a number, never as a character.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "PmtTextReader.h"
#include "pmtFormatReal.h"
#include "pmtNarrow.h"
#include "pmtReadBool.h"
#include "pmtReadText.h"
#include "pmtReadUnsigned.h"
#include "pmtWiden.h"
#include "ptstring.h"

template <class T>
struct PmtValueTraits;

namespace pmt_value_traits {

inline void writeInteger(std::string &out, std::int64_t value) {
  char digits[24];
  int n = 0;
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) out += '-';
  while (n > 0) out += digits[--n];
}

// Signed numbers of the stream's own input: out of range or no number
// leaves the target as it was.
template <class T>
struct SignedForm {
  static void write(std::string &out, const T &value) { writeInteger(out, value); }
  static PmtTextReader &read(PmtTextReader &in, T &target) {
    std::int64_t value = 0;
    if (in.readInteger(T(~0ull << (sizeof(T) * 8 - 1)), T(~(~0ull << (sizeof(T) * 8 - 1))), value))
      target = static_cast<T>(value);
    return in;
  }
};

// char and unsigned char go through a 16-bit number whose low 8 bits are
// kept; a failed read leaves the target as it was.
template <class T, bool Signed>
struct ByteForm {
  static void write(std::string &out, const T &value) { writeInteger(out, value); }
  static PmtTextReader &read(PmtTextReader &in, T &target) {
    if (Signed) {
      std::int64_t value = 0;
      if (in.readInteger(-32768, 32767, value)) target = static_cast<T>(static_cast<std::uint8_t>(value & 0xFF));
    } else {
      std::uint64_t value = 0;
      if (in.readUnsignedInteger(0xFFFF, value)) target = static_cast<T>(value & 0xFF);
    }
    return in;
  }
};

template <class T>
struct UnsignedForm {
  static void write(std::string &out, const T &value) { writeInteger(out, value); }
  static PmtTextReader &read(PmtTextReader &in, T &target) { return pmtReadUnsigned(in, target); }
};

template <class T>
struct RealForm {
  static void write(std::string &out, const T &value) { out += pmtFormatReal(value); }
  static PmtTextReader &read(PmtTextReader &in, T &target) {
    double value = 0;
    if (in.readReal(sizeof(T) == 4 ? 3.4028234663852886e38 : 1.7976931348623157e308, value))
      target = static_cast<T>(value);
    return in;
  }
};

// Elements separated by one blank; reading ends at the first element that
// does not read, keeping those before it.
template <class E>
struct VectorForm {
  static void write(std::string &out, const std::vector<E> &values) {
    bool first = true;
    for (const E &value : values) {
      if (!first) out += ' ';
      first = false;
      PmtValueTraits<E>::write(out, value);
    }
  }
  static PmtTextReader &read(PmtTextReader &in, std::vector<E> &target) {
    target.clear();
    for (;;) {
      E element{};
      PmtValueTraits<E>::read(in, element);
      if (in.fail()) return in;
      target.push_back(element);
    }
  }
};

using SignedByteForm = ByteForm<char, true>;
using UnsignedByteForm = ByteForm<unsigned char, false>;

}  // namespace pmt_value_traits

#define PMT_VALUE_TYPE(T, NAME, CODE, FORM)        \
  template <>                                      \
  struct PmtValueTraits<T> : FORM {                \
    static const char *typeName() { return NAME; } \
    static constexpr std::int32_t typeCode = CODE; \
  }

PMT_VALUE_TYPE(char, "char", 4, pmt_value_traits::SignedByteForm);
PMT_VALUE_TYPE(unsigned char, "unsigned char", 6, pmt_value_traits::UnsignedByteForm);
PMT_VALUE_TYPE(std::int16_t, "short", 8, pmt_value_traits::SignedForm<std::int16_t>);
PMT_VALUE_TYPE(std::uint16_t, "unsigned short", 10, pmt_value_traits::UnsignedForm<std::uint16_t>);
PMT_VALUE_TYPE(std::int32_t, "long", 12, pmt_value_traits::SignedForm<std::int32_t>);
PMT_VALUE_TYPE(std::uint32_t, "unsigned long", 14, pmt_value_traits::UnsignedForm<std::uint32_t>);
PMT_VALUE_TYPE(float, "float", 16, pmt_value_traits::RealForm<float>);
PMT_VALUE_TYPE(double, "double", 18, pmt_value_traits::RealForm<double>);
PMT_VALUE_TYPE(std::vector<char>, "vector<char>", 5, pmt_value_traits::VectorForm<char>);
PMT_VALUE_TYPE(std::vector<unsigned char>, "vector<unsigned char>", 7, pmt_value_traits::VectorForm<unsigned char>);
PMT_VALUE_TYPE(std::vector<std::int16_t>, "vector<short>", 9, pmt_value_traits::VectorForm<std::int16_t>);
PMT_VALUE_TYPE(std::vector<std::uint16_t>, "vector<unsigned short>", 11, pmt_value_traits::VectorForm<std::uint16_t>);
PMT_VALUE_TYPE(std::vector<std::int32_t>, "vector<long>", 13, pmt_value_traits::VectorForm<std::int32_t>);
PMT_VALUE_TYPE(std::vector<std::uint32_t>, "vector<unsigned long>", 15, pmt_value_traits::VectorForm<std::uint32_t>);
PMT_VALUE_TYPE(std::vector<float>, "vector<float>", 17, pmt_value_traits::VectorForm<float>);
PMT_VALUE_TYPE(std::vector<double>, "vector<double>", 19, pmt_value_traits::VectorForm<double>);
PMT_VALUE_TYPE(std::vector<std::string>, "vector<string>", 21, pmt_value_traits::VectorForm<std::string>);

#undef PMT_VALUE_TYPE

template <>
struct PmtValueTraits<bool> {
  static const char *typeName() { return "bool"; }
  static constexpr std::int32_t typeCode = 2;
  static void write(std::string &out, bool value) { out += value ? "true" : "false"; }
  static PmtTextReader &read(PmtTextReader &in, bool &target) { return pmtReadBool(in, target); }
};

template <>
struct PmtValueTraits<std::vector<bool>> {
  static const char *typeName() { return "vector<bool>"; }
  static constexpr std::int32_t typeCode = 3;
  static void write(std::string &out, const std::vector<bool> &values) {
    for (std::size_t i = 0; i < values.size(); ++i) out += i == 0 ? (values[i] ? "true" : "false") : (values[i] ? " true" : " false");
  }
  static PmtTextReader &read(PmtTextReader &in, std::vector<bool> &target) {
    target.clear();
    for (bool element = false; !pmtReadBool(in, element).fail();) target.push_back(element);
    return in;
  }
};

template <>
struct PmtValueTraits<std::string> {
  static const char *typeName() { return "string"; }
  static constexpr std::int32_t typeCode = 20;
  static void write(std::string &out, const std::string &value) { out += value; }
  static PmtTextReader &read(PmtTextReader &in, std::string &target) { return pmtReadText(in, target); }
};

// Wide strings already are the text that crosses the toolkit's interfaces:
// a node hands its value out and takes a text in unchanged (wideText,
// readWide), so no character is lost. Their narrow form, for printing, is
// the narrowed text, read back like a string.
template <>
struct PmtValueTraits<std::u16string> {
  static const char *typeName() { return "wstring"; }
  static constexpr std::int32_t typeCode = 22;
  static void write(std::string &out, const std::u16string &value) { out += pmtNarrow(value).c_str(); }
  static PmtTextReader &read(PmtTextReader &in, std::u16string &target) {
    std::string text;
    pmtReadText(in, text);
    target = pmtWiden(text);
    return in;
  }
  static std::u16string wideText(const std::u16string &value) { return value; }
  static void readWide(const std::u16string &text, std::u16string &target) { target = text; }
};

// Like a vector of strings: elements joined by one blank, and a text read
// back as one element holding all of it (none for an empty text).
template <>
struct PmtValueTraits<std::vector<std::u16string>> : pmt_value_traits::VectorForm<std::u16string> {
  static const char *typeName() { return "vector<wstring>"; }
  static constexpr std::int32_t typeCode = 23;
  static std::u16string wideText(const std::vector<std::u16string> &values) {
    std::u16string text;
    for (std::size_t i = 0; i < values.size(); ++i) text += (i == 0 ? u"" : u" ") + values[i];
    return text;
  }
  static void readWide(const std::u16string &text, std::vector<std::u16string> &target) {
    target.clear();
    if (!text.empty()) target.push_back(text);
  }
};

// Whether a type's values cross as wide text unchanged.
template <class T>
constexpr bool pmtHoldsWideText = std::is_same_v<T, std::u16string> || std::is_same_v<T, std::vector<std::u16string>>;

// The instance reader's attribute values: characters up to the first NUL.
template <>
struct PmtValueTraits<ptstring<char>> {
  static const char *typeName() { return "<SPmtString>"; }
  static constexpr std::int32_t typeCode = 0;
  static void write(std::string &out, const ptstring<char> &value) { out += value.c_str(); }
  static PmtTextReader &read(PmtTextReader &in, ptstring<char> &target) {
    std::string text;
    pmtReadText(in, text);
    target = ptstring<char>(text.data(), static_cast<ptstring<char>::size_type>(text.size()));
    return in;
  }
};

// The text form of a value.
template <class T>
std::string pmtValueText(const T &value) {
  std::string text;
  PmtValueTraits<T>::write(text, value);
  return text;
}
