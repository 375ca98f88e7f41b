// printf-style composition of error messages, shared by the toolkits.
// Numbers a message shows as text of their own (not through a format) go
// through std::to_chars, which needs nothing of the C runtime.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

// The formatted text, cut at `limit` characters when `limit` is not 0.
std::string droskFormatV(std::size_t limit, const char *format, std::va_list arguments);
