/*
 * Copies a tag entry's text up to its first zero byte, or the whole count when there is none; an
 * entry without data gives an empty name.
 */
#include "orvReadPackName.h"

#include <cstring>

bool orvReadPackName(const TagEntry &entry, std::string &name) {
  constexpr std::int32_t kBufferSize = 1024;
  const std::int32_t count = entry.getDataCount();
  if (count > kBufferSize) return false;
  const auto *text = static_cast<const char *>(entry.getData());
  // This test must precede memchr, which may not be given a null pointer.
  if (text == nullptr) {
    name.clear();
    return true;
  }
  const void *zero = std::memchr(text, 0, static_cast<std::size_t>(count));
  name.assign(text, zero != nullptr ? static_cast<std::size_t>(static_cast<const char *>(zero) - text)
                                    : static_cast<std::size_t>(count));
  return true;
}
