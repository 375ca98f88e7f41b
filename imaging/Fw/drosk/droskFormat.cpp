#include "droskFormat.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace drosk_format {

// The arguments still to be read; a struct, because a va_list itself is an
// array on some targets and does not pass cleanly between functions.
struct Arguments {
  std::va_list list;
};

enum class Length { none, hh, h, l, ll, j, z, t, other };

struct Conversion {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  bool zeros = false;
  std::size_t width = 0;
  int precision = -1;  // none given
  Length length = Length::none;
  char type = '\0';
};

// A decimal number at `at`, saturating rather than overflowing.
int numberAt(const char *&at) {
  long long n = 0;
  for (; *at >= '0' && *at <= '9'; ++at) {
    n = n * 10 + (*at - '0');
    if (n > INT_MAX) n = INT_MAX;
  }
  return static_cast<int>(n);
}

Length lengthAt(const char *&at) {
  switch (*at) {
    case 'h': ++at; return *at == 'h' ? (++at, Length::hh) : Length::h;
    case 'l': ++at; return *at == 'l' ? (++at, Length::ll) : Length::l;
    case 'j': ++at; return Length::j;
    case 'z': ++at; return Length::z;
    case 't': ++at; return Length::t;
    case 'L':
    case 'q':
    case 'I': ++at; return Length::other;
    default: return Length::none;
  }
}

// Reads one conversion after its "%"; a "*" width or precision takes an int
// argument, as printf does (a negative width means "-", a negative
// precision none).
Conversion conversionAt(const char *&at, Arguments &arguments) {
  Conversion c;
  for (;; ++at) {
    if (*at == '-') c.left = true;
    else if (*at == '+') c.plus = true;
    else if (*at == ' ') c.space = true;
    else if (*at == '#') c.alternate = true;
    else if (*at == '0') c.zeros = true;
    else break;
  }
  if (*at == '*') {
    ++at;
    const int width = va_arg(arguments.list, int);
    c.left = c.left || width < 0;
    c.width = width < 0 ? 0u - static_cast<unsigned>(width) : static_cast<unsigned>(width);
  } else {
    c.width = static_cast<std::size_t>(numberAt(at));
  }
  if (*at == '.') {
    ++at;
    if (*at == '*') {
      ++at;
      const int precision = va_arg(arguments.list, int);
      c.precision = precision < 0 ? -1 : precision;
    } else {
      c.precision = numberAt(at);
    }
  }
  c.length = lengthAt(at);
  c.type = *at;
  if (*at != '\0') ++at;
  return c;
}

bool isInteger(char type) {
  switch (type) {
    case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': return true;
    default: return false;
  }
}

bool isReal(char type) {
  switch (type) {
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': return true;
    default: return false;
  }
}

bool isFormatted(const Conversion &c) {
  if (isInteger(c.type)) return c.length != Length::other;
  if (isReal(c.type)) return c.length == Length::none || c.length == Length::l;
  return (c.type == 'c' || c.type == 's' || c.type == '%') && c.length == Length::none;
}

// ASCII only: the runtime's toupper would consult the locale.
void toUpper(std::string &text) {
  for (char &ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
}

// `prefix` (sign, "0x") and `body` brought to the width: spaces before or
// after, or zeros between the two.
void appendPadded(std::string &out, const Conversion &c, const std::string &prefix, const std::string &body,
                  bool zeroFill) {
  const std::size_t size = prefix.size() + body.size();
  const std::size_t pad = c.width > size ? c.width - size : 0;
  if (c.left) {
    out += prefix;
    out += body;
    out.append(pad, ' ');
  } else if (zeroFill) {
    out += prefix;
    out.append(pad, '0');
    out += body;
  } else {
    out.append(pad, ' ');
    out += prefix;
    out += body;
  }
}

template <class Signed>
std::uintmax_t magnitudeOf(Signed value, bool &negative) {
  negative = value < 0;
  const auto bits = static_cast<std::uintmax_t>(static_cast<std::intmax_t>(value));
  return negative ? 0 - bits : bits;
}

// The signed argument's magnitude (and sign) at the conversion's length.
std::uintmax_t signedArgument(const Conversion &c, Arguments &arguments, bool &negative) {
  switch (c.length) {
    case Length::hh: return magnitudeOf(static_cast<signed char>(va_arg(arguments.list, int)), negative);
    case Length::h: return magnitudeOf(static_cast<short>(va_arg(arguments.list, int)), negative);
    case Length::l: return magnitudeOf(va_arg(arguments.list, long), negative);
    case Length::ll: return magnitudeOf(va_arg(arguments.list, long long), negative);
    case Length::j: return magnitudeOf(va_arg(arguments.list, std::intmax_t), negative);
    case Length::z: return magnitudeOf(va_arg(arguments.list, std::make_signed_t<std::size_t>), negative);
    case Length::t: return magnitudeOf(va_arg(arguments.list, std::ptrdiff_t), negative);
    default: return magnitudeOf(va_arg(arguments.list, int), negative);
  }
}

std::uintmax_t unsignedArgument(const Conversion &c, Arguments &arguments) {
  switch (c.length) {
    case Length::hh: return static_cast<unsigned char>(va_arg(arguments.list, unsigned));
    case Length::h: return static_cast<unsigned short>(va_arg(arguments.list, unsigned));
    case Length::l: return va_arg(arguments.list, unsigned long);
    case Length::ll: return va_arg(arguments.list, unsigned long long);
    case Length::j: return va_arg(arguments.list, std::uintmax_t);
    case Length::z: return va_arg(arguments.list, std::size_t);
    case Length::t: return va_arg(arguments.list, std::make_unsigned_t<std::ptrdiff_t>);
    default: return va_arg(arguments.list, unsigned);
  }
}

void appendInteger(std::string &out, const Conversion &c, std::uintmax_t magnitude, bool negative) {
  const bool hex = c.type == 'x' || c.type == 'X';
  char digits[32];
  char *end = digits;
  if (magnitude != 0 || c.precision != 0)
    end = std::to_chars(digits, digits + sizeof digits, magnitude, c.type == 'o' ? 8 : hex ? 16 : 10).ptr;
  std::string body(digits, end);
  if (c.type == 'X') toUpper(body);
  if (c.precision > 0 && body.size() < static_cast<std::size_t>(c.precision))
    body.insert(0, static_cast<std::size_t>(c.precision) - body.size(), '0');
  if (c.alternate && c.type == 'o' && (body.empty() || body[0] != '0')) body.insert(0, 1, '0');
  const bool isSigned = c.type == 'd' || c.type == 'i';
  std::string prefix = negative ? "-" : isSigned && c.plus ? "+" : isSigned && c.space ? " " : "";
  if (c.alternate && hex && magnitude != 0) prefix += c.type == 'X' ? "0X" : "0x";
  appendPadded(out, c, prefix, body, c.zeros && c.precision < 0);
}

std::string charsOf(double value, std::chars_format form, int precision) {
  // Enough for any double in fixed notation with `precision` decimals.
  std::string text(static_cast<std::size_t>(precision) + 330, '\0');
  const std::to_chars_result result = std::to_chars(&text[0], &text[0] + text.size(), value, form, precision);
  text.resize(static_cast<std::size_t>(result.ptr - &text[0]));
  return text;
}

// The decimal exponent of a finite value's "%e" text.
int exponentOf(const std::string &scientific) {
  const std::size_t e = scientific.find('e');
  int exponent = 0;
  std::from_chars(scientific.data() + e + 2, scientific.data() + scientific.size(), exponent);
  return scientific[e + 1] == '-' ? -exponent : exponent;
}

// "%g" under "#": trailing zeros stay, so the choice between fixed and
// exponent notation is printf's own rule rather than the shortest text.
std::string alternateGeneral(double value, int precision) {
  const int significant = precision == 0 ? 1 : precision;
  const std::string scientific = charsOf(value, std::chars_format::scientific, significant - 1);
  const int exponent = exponentOf(scientific);
  if (exponent < significant && exponent >= -4)
    return charsOf(value, std::chars_format::fixed, significant - 1 - exponent);
  return scientific;
}

void appendReal(std::string &out, const Conversion &c, double value) {
  const int precision = c.precision < 0 ? 6 : c.precision;
  const bool finite = std::isfinite(value);
  std::string body;
  switch (c.type) {
    case 'f': case 'F': body = charsOf(value, std::chars_format::fixed, precision); break;
    case 'e': case 'E': body = charsOf(value, std::chars_format::scientific, precision); break;
    default:
      body = c.alternate && finite ? alternateGeneral(value, precision)
                                   : charsOf(value, std::chars_format::general, precision);
      break;
  }
  if (c.alternate && finite && body.find('.') == std::string::npos) {
    const std::size_t e = body.find('e');
    body.insert(e == std::string::npos ? body.size() : e, 1, '.');
  }
  if (c.type == 'F' || c.type == 'E' || c.type == 'G') toUpper(body);
  std::string prefix = c.plus ? "+" : c.space ? " " : "";
  if (!body.empty() && body[0] == '-') {
    prefix = "-";
    body.erase(0, 1);
  }
  appendPadded(out, c, prefix, body, c.zeros && finite);
}

void appendText(std::string &out, const Conversion &c, const char *text) {
  if (text == nullptr) text = "(null)";
  std::size_t size = 0;
  while (text[size] != '\0' && (c.precision < 0 || size < static_cast<std::size_t>(c.precision))) ++size;
  appendPadded(out, c, std::string(), std::string(text, size), false);
}

// One conversion's text; false when it is not one this formatter makes.
bool appendConversion(std::string &out, const Conversion &c, Arguments &arguments) {
  if (!isFormatted(c)) return false;
  bool negative = false;
  switch (c.type) {
    case '%': out += '%'; break;
    case 'c': {
      const std::string character(1, static_cast<char>(va_arg(arguments.list, int)));
      appendPadded(out, c, std::string(), character, false);
      break;
    }
    case 's': appendText(out, c, va_arg(arguments.list, const char *)); break;
    case 'd':
    case 'i': {
      const std::uintmax_t magnitude = signedArgument(c, arguments, negative);
      appendInteger(out, c, magnitude, negative);
      break;
    }
    case 'u': case 'o': case 'x': case 'X': appendInteger(out, c, unsignedArgument(c, arguments), false); break;
    default: appendReal(out, c, va_arg(arguments.list, double)); break;
  }
  return true;
}

}  // namespace drosk_format

std::string droskFormatV(std::size_t limit, const char *format, std::va_list arguments) {
  drosk_format::Arguments rest;
  va_copy(rest.list, arguments);
  std::string out;
  for (const char *at = format; *at != '\0';) {
    if (*at != '%') {
      out += *at++;
      continue;
    }
    const char *const start = at++;
    const drosk_format::Conversion conversion = drosk_format::conversionAt(at, rest);
    if (!drosk_format::appendConversion(out, conversion, rest)) {
      out += start;
      break;
    }
    if (limit != 0 && out.size() >= limit) break;
  }
  va_end(rest.list);
  if (limit != 0 && out.size() > limit) out.resize(limit);
  return out;
}

std::string droskFormat(const char *format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = droskFormatV(0, format, arguments);
  va_end(arguments);
  return text;
}
