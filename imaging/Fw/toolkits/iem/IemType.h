// The element type of a plane, image or table: a code that is its identity
// and a name that only messages show.
//
// The descriptors are constant data, so code that runs without the DLL's
// start-up finds them ready. A caller may make further descriptors of a
// known code with a name of its own (the name text must outlive them); they
// stand for the same type.
#pragma once

#include <cstdint>

class IemType {
 public:
  constexpr IemType(const char *name, std::int32_t code) noexcept : name_(name), code_(code) {}

  constexpr std::int32_t getCode() const noexcept { return code_; }
  constexpr const char *getName() const noexcept { return name_; }

  constexpr bool operator==(const IemType &other) const noexcept { return code_ == other.code_; }
  constexpr bool operator!=(const IemType &other) const noexcept { return code_ != other.code_; }
  // Orders byte < short < float by code; a side of code 0 has no order and
  // throws "Unsupported pixel type" with that side's name.
  bool operator>(const IemType &other) const;

 private:
  const char *name_;
  std::int32_t code_;
};

inline constexpr IemType IemUnsupported{"unsupported", 0};
inline constexpr IemType IemUnspecified{"unspecified", 1};
inline constexpr IemType IemByte{"byte", 2};
inline constexpr IemType IemShort{"short", 3};
inline constexpr IemType IemFloat{"float", 4};
