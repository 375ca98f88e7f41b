#include "iemFormat.h"

#include <cstdarg>
#include <cstdio>

namespace iem_format {
constexpr std::size_t kBufferSize = 1000;
}  // namespace iem_format

std::string iemFormat(const char *format, ...) {
  char buffer[iem_format::kBufferSize];
  std::va_list arguments;
  va_start(arguments, format);
  const int written = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  if (written < 0) return std::string();
  return std::string(buffer);
}
