// printf-style composition of messages, shared by the toolkits and the
// engine. The library formats its own text rather than through the C
// runtime: in the emulated DLL the runtime's formatter reaches its locale,
// errno and locks, which the emulated process does not answer, so a message
// would end the call instead of reaching the caller.
//
// The text is printf's ("C" locale) for the conversions d i u o x X c s f F
// e E g G and %, the flags "-+ #0", width and precision (digits or "*") and
// the length modifiers hh h l ll j z t on integers (l also on f e g). Any
// other conversion (%p, %n, %a, %ls, %Lf, ...) is not formatted: from its
// "%" on, the rest of the format is copied as it stands and no further
// argument is read.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#if defined(__GNUC__)
#define DROSK_PRINTF_FORMAT(formatAt, firstArgumentAt) __attribute__((format(gnu_printf, formatAt, firstArgumentAt)))
#else
#define DROSK_PRINTF_FORMAT(formatAt, firstArgumentAt)
#endif

// The formatted text, cut at `limit` characters when `limit` is not 0.
std::string droskFormatV(std::size_t limit, const char *format, std::va_list arguments);

// The whole formatted text.
std::string droskFormat(const char *format, ...) DROSK_PRINTF_FORMAT(1, 2);
