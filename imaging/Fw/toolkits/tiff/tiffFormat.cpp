/*
 * Collects variadic arguments and hands them to droskFormatV for formatting.
 */
#include "TiffError.h"
#include "droskFormat.h"

std::string tiffFormat(const char *format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = droskFormatV(0, format, arguments);
  va_end(arguments);
  return text;
}
