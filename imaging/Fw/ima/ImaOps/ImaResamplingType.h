// The interpolation a resampling kernel computes. Its text form in saved
// graphs is the word: a reader takes the run of letters after blanks, so a
// word followed directly by ";" still reads.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

struct ImaResamplingType {
  enum Enum : std::int32_t { NEAREST = 0, BILINEAR = 1, BICUBIC = 2 };

  // The word of the value; "??" outside 0 to 2.
  static std::string word(std::int32_t type);
};

std::ostream &operator<<(std::ostream &stream, ImaResamplingType::Enum type);
// An unknown word fails the stream and throws ImaError 13 "Unknown
// ImaResamplingType::Enum".
std::istream &operator>>(std::istream &stream, ImaResamplingType::Enum &type);
