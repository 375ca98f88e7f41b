#include "droskFormat.h"

#include <cstdio>

std::string droskFormatV(std::size_t limit, const char *format, std::va_list arguments) {
  char small[256];
  std::va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(small, sizeof small, format, arguments);
  if (length < 0) {
    va_end(again);
    return std::string();
  }
  const std::size_t wanted = limit != 0 && static_cast<std::size_t>(length) > limit ? limit
                                                                                    : static_cast<std::size_t>(length);
  if (static_cast<std::size_t>(length) < sizeof small) {
    va_end(again);
    return std::string(small, wanted);
  }
  // Messages carry file names, which may be longer than the first try.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(&text[0], text.size(), format, again);
  va_end(again);
  text.resize(wanted);
  return text;
}
