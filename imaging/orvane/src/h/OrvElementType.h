// What the tagged form of a table operand records about its element type:
// the array element kind, and its place in the group-code ranges of the
// matrices (903), kernels (911) and look-up tables (919).
#pragma once

#include <cstdint>
#include <type_traits>

template <class T>
struct OrvElementType;

#define ORV_ELEMENT_TYPE(type, elementKind, index)       \
  template <>                                           \
  struct OrvElementType<type> {                         \
    static constexpr std::int32_t kind = elementKind;   \
    static constexpr std::int32_t groupIndex = index;   \
  }

ORV_ELEMENT_TYPE(std::uint8_t, 2, 0);
ORV_ELEMENT_TYPE(std::int8_t, 1, 1);
ORV_ELEMENT_TYPE(std::uint16_t, 4, 2);
ORV_ELEMENT_TYPE(std::int16_t, 3, 3);
ORV_ELEMENT_TYPE(std::uint32_t, 6, 4);
ORV_ELEMENT_TYPE(std::int32_t, 5, 5);
ORV_ELEMENT_TYPE(float, 8, 6);
ORV_ELEMENT_TYPE(double, 9, 7);

#undef ORV_ELEMENT_TYPE

// Applies `macro` to each of the eight element types (the explicit
// instantiations of the table templates).
#define ORV_FOR_EACH_ELEMENT_TYPE(macro)                                                                 \
  macro(std::uint8_t) macro(std::int8_t) macro(std::uint16_t) macro(std::int16_t) macro(std::uint32_t) \
      macro(std::int32_t) macro(float) macro(double)

// Tables whose values can index another table of the same type.
template <class T>
inline constexpr bool orvCascadable = std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t> ||
                                      std::is_same_v<T, std::uint16_t> || std::is_same_v<T, std::int16_t> ||
                                      std::is_same_v<T, std::int32_t>;
