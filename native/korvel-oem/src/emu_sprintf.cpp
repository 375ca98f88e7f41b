#include "emu_sprintf.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "emu.h"

namespace korvel {
namespace emu_sprintf_format {

// Widths and precisions beyond these would only make the guest's buffer
// overflow; the text stays within the longest text read from the guest.
constexpr std::size_t kLargestWidth = 1 << 20;
constexpr int kLargestPrecision = 65535;

std::size_t digits_at(const std::string &format, std::size_t &i) {
  std::size_t n = 0;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
    n = std::min<std::size_t>(n * 10 + static_cast<std::size_t>(format[i] - '0'), kLargestWidth);
    ++i;
  }
  return n;
}

std::string printed(const char *spec, int precision, double value) {
  const int n = std::snprintf(nullptr, 0, spec, precision, value);
  std::vector<char> text(static_cast<std::size_t>(n) + 1);
  std::snprintf(text.data(), text.size(), spec, precision, value);
  return std::string(text.data(), static_cast<std::size_t>(n));
}

// Digit, ".", the fraction digits, "e" and the exponent without "+" or
// leading zeros.
std::string exponent_form(double value, int precision) {
  std::string text = printed("%.*e", precision, value);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;  // inf or nan
  std::string mantissa = text.substr(0, e);
  if (precision == 0) mantissa += '.';
  const int exponent = std::stoi(text.substr(e + 1));
  return mantissa + "e" + std::to_string(exponent);
}

std::string shortest(double value) {
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, result.ptr);
}

}  // namespace emu_sprintf_format

std::string emu_format(EmuSession &session, const std::string &format, std::uint32_t arguments) {
  using namespace emu_sprintf_format;
  std::string out;
  std::uint32_t next = arguments;
  const auto word = [&] {
    const std::uint32_t w = emu_read_u32(session, next);
    next += 4;
    return w;
  };
  const auto real = [&] {
    const double d = emu_read_f64(session, next);
    next += 8;
    return d;
  };
  for (std::size_t i = 0; i < format.size();) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    ++i;
    bool left = false, zeros = false;
    for (; i < format.size() && std::strchr(" +-0", format[i]) != nullptr; ++i) {
      left = left || format[i] == '-';
      zeros = zeros || format[i] == '0';
    }
    const std::size_t width = digits_at(format, i);
    bool has_precision = false;
    std::size_t precision = 0;
    if (i < format.size() && format[i] == '.') {
      ++i;
      has_precision = true;
      precision = digits_at(format, i);
    }
    while (i < format.size() && std::strchr("hlLI", format[i]) != nullptr) ++i;
    if (i >= format.size()) break;
    const char conversion = format[i++];
    const int fraction = has_precision ? static_cast<int>(std::min<std::size_t>(precision, kLargestPrecision)) : 6;
    std::string text;
    switch (conversion) {
      case '%': text = "%"; break;
      case 'd':
      case 'i': text = std::to_string(static_cast<std::int32_t>(word())); break;
      case 'u': text = std::to_string(word()); break;
      case 'x':
      case 'X': {
        char hex[16];
        std::snprintf(hex, sizeof hex, conversion == 'x' ? "%x" : "%X", word());
        text = hex;
        break;
      }
      case 'c': text = std::string(1, static_cast<char>(word())); break;
      case 's':
        text = emu_read_text(session, word());
        if (has_precision && text.size() > precision) text.resize(precision);
        break;
      case 'e': text = exponent_form(real(), fraction); break;
      case 'f': text = printed("%.*f", fraction, real()); break;
      case 'g': text = shortest(real()); break;
      default: text = "?"; break;
    }
    if (text.size() < width) {
      const std::size_t pad = width - text.size();
      if (left)
        text.append(pad, ' ');
      else if (zeros && conversion != 's')
        text.insert(!text.empty() && text[0] == '-' ? 1 : 0, pad, '0');
      else
        text.insert(0, pad, ' ');
    }
    out += text;
  }
  return out;
}

std::uint32_t emu_sprintf(EmuSession &session, std::uint32_t output, std::uint32_t format, std::uint32_t arguments) {
  const std::string text = emu_format(session, emu_read_text(session, format), arguments);
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  emu_write_bytes(session, output, bytes);
  return static_cast<std::uint32_t>(text.size());
}

}  // namespace korvel
