// printf-style composition of the plane toolkit's messages.
#pragma once

#include <string>

#if defined(__GNUC__)
#define IEM_PRINTF_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define IEM_PRINTF_FORMAT
#endif

// At most 999 characters: a longer result (a long file path, say) is cut
// there rather than written past the message buffer.
std::string iemFormat(const char *format, ...) IEM_PRINTF_FORMAT;
