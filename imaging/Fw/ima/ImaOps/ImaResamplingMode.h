// How a resampling target box is fitted to the input's aspect ratio:
// SCALEXY scales both axes to the box, EXTEND grows one side of the box to
// the input's aspect, SHRINK shrinks one. Its text form in saved graphs is
// one blank-delimited word.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

struct ImaResamplingMode {
  enum Enum : std::int32_t { SCALEXY = 0, EXTEND = 1, SHRINK = 2 };

  // The word of the value; "??" outside 0 to 2.
  static std::string word(std::int32_t mode);
};

std::ostream &operator<<(std::ostream &stream, ImaResamplingMode::Enum mode);
// The whole blank-delimited word must match (so "SHRINK;" does not); an
// unknown word fails the stream and throws ImaError 13 "Unknown
// ImaResamplingMode".
std::istream &operator>>(std::istream &stream, ImaResamplingMode::Enum &mode);
