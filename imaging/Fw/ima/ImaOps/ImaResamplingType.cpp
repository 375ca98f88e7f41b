/*
 * Converts the interpolation type to and from its word, reading letter by letter so that the
 * character after the word stays in the stream.
 */
#include "ImaResamplingType.h"

#include <cctype>
#include <istream>
#include <ostream>

#include "ImaError.h"

namespace ima_resampling_type {

const char *const kImaResamplingTypeFile = "ImaResampleOperation";
// The position of each word is its enum value.
const char *const kTypeWords[] = {"NEAREST", "BILINEAR", "BICUBIC"};

}  // namespace ima_resampling_type

std::string ImaResamplingType::word(std::int32_t type) {
  return type >= NEAREST && type <= BICUBIC ? ima_resampling_type::kTypeWords[type] : "??";
}

std::ostream &operator<<(std::ostream &stream, ImaResamplingType::Enum type) {
  return stream << ImaResamplingType::word(type);
}

std::istream &operator>>(std::istream &stream, ImaResamplingType::Enum &type) {
  // Blanks are skipped by hand because peek() does not skip them. "BICUBIC;" leaves ";" unread,
  // and the end of input stops the loop, since it is not a letter.
  stream >> std::ws;
  std::string word;
  while (std::isalpha(stream.peek()) != 0) word += static_cast<char>(stream.get());
  for (std::int32_t i = ImaResamplingType::NEAREST; i <= ImaResamplingType::BICUBIC; ++i)
    if (word == ima_resampling_type::kTypeWords[i]) {
      type = static_cast<ImaResamplingType::Enum>(i);
      return stream;
    }
  stream.setstate(std::ios::failbit);
  throw ImaError(13, "Unknown ImaResamplingType::Enum", ima_resampling_type::kImaResamplingTypeFile, __LINE__);
}
