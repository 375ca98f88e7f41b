/*
 * Reads zero-terminated wide text out of guest memory and converts between UTF-16, UTF-8 and
 * Latin-1. The converters touch no session and keep no state between calls. Malformed input never
 * fails a conversion unless strict decoding is asked for; U+FFFD stands in for what cannot be
 * decoded.
 */
#include "ima_text.h"

namespace korvel {

std::vector<std::uint16_t> ima_read_wide(EmuSession &session, std::uint32_t address, std::size_t limit) {
  std::vector<std::uint16_t> text;
  // The address moves by bytes: 64 units of two bytes make 128.
  for (std::uint32_t at = address; text.size() < limit; at += 128) {
    const std::vector<std::uint16_t> chunk = emu_read_u16s(session, at, 64);
    for (const std::uint16_t c : chunk) {
      if (c == 0) return text;
      text.push_back(c);
    }
  }
  return text;
}

// `invalid` is only ever set, so the caller clears it beforehand; it also tells a strict failure
// from empty input.
std::vector<std::uint16_t> ima_utf16_of_utf8(std::string_view bytes, bool strict, bool &invalid) {
  std::vector<std::uint16_t> out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    std::uint32_t code = 0xFFFD;
    // A bad sequence consumes one byte, so decoding resumes at the next: E2 82 41 gives U+FFFD
    // twice, then 'A'.
    std::size_t length = 1;
    const std::size_t need = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    bool good = need != 0 && i + need <= bytes.size();
    std::uint32_t value = need == 1 ? b : need == 2 ? b & 0x1F : need == 3 ? b & 0x0F : b & 0x07;
    for (std::size_t k = 1; good && k < need; ++k) {
      const auto c = static_cast<std::uint8_t>(bytes[i + k]);
      good = (c & 0xC0) == 0x80;
      value = value << 6 | (c & 0x3F);
    }
    // Least value for each length, rejecting overlong forms: C0 80 decodes to 0, below 0x80.
    static const std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (good && value >= kLeast[need] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) {
      code = value;
      length = need;
    } else {
      invalid = true;
      if (strict) return {};
    }
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600 after the subtraction, giving D83D and DE00.
      out.push_back(static_cast<std::uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
      out.push_back(static_cast<std::uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<std::uint16_t>(code));
    }
    i += length;
  }
  return out;
}

std::string ima_utf8_of_utf16(const std::vector<std::uint16_t> &wide) {
  std::string out;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    std::uint32_t code = wide[i];
    // Only a high unit directly followed by a low one pairs; otherwise the next unit is still read
    // by itself.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

std::string ima_utf8_of_latin1(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Unsigned, because a negative char would pass the ASCII test. Latin-1 bytes equal their code
    // points, so E9 becomes C3 A9.
    const auto b = static_cast<std::uint8_t>(c);
    if (b < 0x80) out += c;
    else out += {static_cast<char>(0xC0 | b >> 6), static_cast<char>(0x80 | (b & 0x3F))};
  }
  return out;
}

}  // namespace korvel
