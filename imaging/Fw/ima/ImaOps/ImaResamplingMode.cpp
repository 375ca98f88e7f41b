/*
 * Converts the fitting mode to and from its word through one table, which both directions share.
 */
#include "ImaResamplingMode.h"

#include <istream>
#include <ostream>

#include "ImaError.h"

namespace ima_resampling_mode {

const char *const kImaResamplingModeFile = "ImaResampleOperation";
// Indexed by the enum value, so the order must follow the enumerators.
const char *const kModeWords[] = {"SCALEXY", "EXTEND", "SHRINK"};

}  // namespace ima_resampling_mode

std::string ImaResamplingMode::word(std::int32_t mode) {
  return mode >= SCALEXY && mode <= SHRINK ? ima_resampling_mode::kModeWords[mode] : "??";
}

std::ostream &operator<<(std::ostream &stream, ImaResamplingMode::Enum mode) {
  return stream << ImaResamplingMode::word(mode);
}

std::istream &operator>>(std::istream &stream, ImaResamplingMode::Enum &mode) {
  // At the end of input the word stays empty, matches nothing and takes the failure path; mode is
  // then left unchanged.
  std::string word;
  stream >> word;
  for (std::int32_t i = ImaResamplingMode::SCALEXY; i <= ImaResamplingMode::SHRINK; ++i)
    if (word == ima_resampling_mode::kModeWords[i]) {
      mode = static_cast<ImaResamplingMode::Enum>(i);
      return stream;
    }
  stream.setstate(std::ios::failbit);
  throw ImaError(13, "Unknown ImaResamplingMode", ima_resampling_mode::kImaResamplingModeFile, __LINE__);
}
