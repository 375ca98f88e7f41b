// The numeric translators: stored elements of S (signed or unsigned 8, 16
// or 32-bit integers, floats, doubles) against the numeric value types
// that the class serves. The other stored kinds (bool, the string holder,
// text, undefined bytes) are specialisations in files of their own.
#pragma once

#include <cstdint>
#include <type_traits>

#include "PmtTranslator.h"
#include "pmtConvertStored.h"
#include "pmtTranslateElements.h"
#include "pmtTranslatorRefusal.h"

template <class S>
struct PmtStoredTraits;

#define PMT_STORED_TYPE(S, PREFIX_TYPE)                                                                    \
  template <>                                                                                              \
  struct PmtStoredTraits<S> {                                                                              \
    static constexpr const char *prefix = "PmtTranslator::assignT: Cannot convert " PREFIX_TYPE            \
                                          " format type to ";                                              \
  }

PMT_STORED_TYPE(char, "CHAR");
PMT_STORED_TYPE(unsigned char, "UNSIGNED CHAR");
PMT_STORED_TYPE(std::int16_t, "SHORT");
PMT_STORED_TYPE(std::uint16_t, "UNSIGNED SHORT");
PMT_STORED_TYPE(std::int32_t, "LONG");
PMT_STORED_TYPE(std::uint32_t, "UNSIGNED LONG");
PMT_STORED_TYPE(float, "FLOAT");
PMT_STORED_TYPE(double, "DOUBLE");

#undef PMT_STORED_TYPE

namespace pmt_translator_t {

// Integer classes serve the value types of their own signedness (the char
// class also the unsigned 8 and 16-bit ones, but no unsigned long); the
// real classes serve every numeric type.
template <class T>
constexpr bool isSignedInteger() {
  return std::is_same_v<T, char> || std::is_signed_v<T>;
}

template <class S, class V>
constexpr bool served() {
  if constexpr (std::is_floating_point_v<S> || std::is_floating_point_v<V>) return true;
  if constexpr (std::is_same_v<S, char>) return !std::is_same_v<V, std::uint32_t>;
  return isSignedInteger<S>() == isSignedInteger<V>();
}

// The char class reads an unsigned short value as a signed one, and widens
// a stored byte into it with its sign.
template <class S, class V>
V toValue(S stored) {
  if constexpr (std::is_same_v<S, char> && std::is_same_v<V, std::uint16_t>)
    return static_cast<V>(static_cast<std::int16_t>(stored));
  return pmtConvertStored<V>(stored);
}

template <class S, class V>
S toStored(V value) {
  if constexpr (std::is_same_v<S, char> && std::is_same_v<V, std::uint16_t>)
    return pmtConvertStored<S>(static_cast<std::int16_t>(value));
  return pmtConvertStored<S>(value);
}

template <class S, class V>
bool translate(PmtMetadata *node, void *&data, std::uint32_t &count, bool toMetadata) {
  if constexpr (!served<S, V>()) {
    return false;
  } else {
    return pmtTranslateElements<S, V>(node, data, count, toMetadata, toValue<S, V>, toStored<S, V>);
  }
}

}  // namespace pmt_translator_t

template <class S>
class PmtTranslatorT : public PmtTranslator {
 public:
  void assign(PmtMetadata *metadata, void *&data, std::uint32_t &count, bool toMetadata) override {
    if (!assignT(metadata, data, count, toMetadata))
      PMT_TRANSLATOR_REFUSE(PmtStoredTraits<S>::prefix, *metadata, false);
  }

 private:
  // By the node's value type; false when the class does not serve it.
  static bool assignT(PmtMetadata *node, void *&data, std::uint32_t &count, bool toMetadata) {
    using namespace pmt_translator_t;
    switch (node->mTypeCode) {
      case 4: case 5: return translate<S, char>(node, data, count, toMetadata);
      case 6: case 7: return translate<S, unsigned char>(node, data, count, toMetadata);
      case 8: case 9: return translate<S, std::int16_t>(node, data, count, toMetadata);
      case 10: case 11: return translate<S, std::uint16_t>(node, data, count, toMetadata);
      case 12: case 13: return translate<S, std::int32_t>(node, data, count, toMetadata);
      case 14: case 15: return translate<S, std::uint32_t>(node, data, count, toMetadata);
      case 16: case 17: return translate<S, float>(node, data, count, toMetadata);
      case 18: case 19: return translate<S, double>(node, data, count, toMetadata);
      default: return false;
    }
  }
};
