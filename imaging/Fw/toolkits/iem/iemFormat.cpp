/*
 * Formats messages by passing the variable arguments to droskFormatV, limited to 999.
 */
#include "iemFormat.h"

#include "droskFormat.h"

std::string iemFormat(const char *format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = droskFormatV(999, format, arguments);
  va_end(arguments);
  return text;
}
