/*
 * Parses parameter files of "key = words" lines into a map and reads typed values from it. File
 * bytes are Latin-1 and are split, trimmed and stripped of comments in that form; only then are
 * keys, lower-cased, and words, in their own case, stored as UTF-8. The order matters, because the
 * byte-wise white-space test would cut UTF-8 characters apart. Helpers for text already in UTF-8
 * are therefore separate, and the two kinds cannot be swapped.
 */
#include "dpi_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "failure.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

// ---- Latin-1 text ----

// White space of the parameter files: the Unicode white-space characters
// that a Latin-1 byte can be.
bool is_space(unsigned char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0; }

// For Latin-1 bytes only: in UTF-8 "à" is C3 A0, and its second byte would be trimmed as a
// no-break space. The result is a view into the caller's text.
std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && is_space(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Lower case of a Latin-1 character (the letters A-Z and À-Þ except ×).
unsigned char latin1_lower(unsigned char c) {
  // Capitals lie 0x20 below their small letters, so À (C0) gives à (E0). Without the exception ×
  // (D7) would turn into ÷ (F7).
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 0x20);
  return c;
}

std::string latin1_lower_utf8(std::string_view bytes) {
  std::string lowered(bytes);
  // Folding comes before the conversion, while every letter is still a single byte.
  for (char &ch : lowered) ch = static_cast<char>(latin1_lower(static_cast<unsigned char>(ch)));
  return oem_latin1_to_utf8(lowered);
}

// Lower case of UTF-8 text that came from Latin-1.
std::string utf8_latin1_lower(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (c < 0x80) {
      out[i] = static_cast<char>(latin1_lower(c));
    } else if ((c == 0xC3) && i + 1 < out.size()) {
      // U+00C0..U+00FF: the second byte carries the low six bits.
      unsigned char code = static_cast<unsigned char>(0xC0 | (static_cast<unsigned char>(out[i + 1]) & 0x3F));
      // "É" is C3 89: the code is C9, its lower case E9, and the second byte becomes A9. Both
      // cases share the lead byte C3, so the length does not change.
      unsigned char lower = latin1_lower(code);
      out[i + 1] = static_cast<char>(0x80 | (lower & 0x3F));
      ++i;
    }
  }
  return out;
}

}  // namespace

namespace {

// The power of ten of the leading digit of a decimal word that reads as a
// number: "0.00012" is -4 and "12e3" 4, whether or not it has an exponent.
// An exponent too large for the count saturates, keeping its sign.
long long leading_power(std::string_view digits) {
  const std::size_t mark = digits.find_first_of("eE");
  const std::string_view mantissa = digits.substr(0, mark);
  long long exponent = 0;
  if (mark != std::string_view::npos) {
    std::string_view written = digits.substr(mark + 1);
    // from_chars takes no plus sign, so "e+5" has to lose it first.
    if (!written.empty() && written.front() == '+') written.remove_prefix(1);
    const auto [end, ec] = std::from_chars(written.data(), written.data() + written.size(), exponent);
    if (ec == std::errc::result_out_of_range)
      exponent = !written.empty() && written.front() == '-' ? -(1LL << 40) : (1LL << 40);
  }
  // Without a point the mantissa's end serves as its place, so "12" has its point at 2.
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return -(1LL << 40);
  // In "0.00012" the point is at 1 and the first digit at 5, giving -4; in "12e3" they are at 2
  // and 0, giving 1, and the exponent makes it 4.
  const long long lead = first < point ? static_cast<long long>(point - first) - 1
                                       : -static_cast<long long>(first - point);
  return lead + exponent;
}

}  // namespace

// No hexadecimal form.
std::optional<double> oem_parse_float(std::string_view word) {
  std::string_view digits = word;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  // Only one plus is dropped, so "++1" is refused, as is a plus alone.
  if (digits.empty() || digits.front() == '+') return std::nullopt;
  double value = 0.0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
  // The whole word must be used: "1.5x" gives nothing, and "0x10" stops at the x. This also holds
  // for numbers out of range, whose end is set all the same. The words "inf" and "nan" do read.
  if (end != digits.data() + digits.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Overflow and underflow read as the usual reader does: ±inf or ±0. A
    // number is tiny by its leading digit's place, which a long run of
    // zeros after the point sets as well as an exponent does.
    const bool negative = digits.front() == '-';
    // Only numbers beyond the range of a double get here, so the sign of the power is enough:
    // "1e-400" has -400 and reads as 0, "1e400" reads as infinity.
    const bool tiny = leading_power(negative ? digits.substr(1) : digits) < 0;
    if (tiny) return negative ? -0.0 : 0.0;
    return negative ? -HUGE_VAL : HUGE_VAL;
  }
  if (ec != std::errc()) return std::nullopt;
  return value;
}

namespace {

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The length of the white-space character at `i`, or 0 when none starts
// there (a byte of malformed text is never white space beyond ASCII).
std::size_t space_length(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return is_unicode_space(lead) ? 1 : 0;
  // Two and three bytes suffice, as no character of the list above lies beyond U+FFFF.
  const std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 0;
  // The size test keeps substr from handing over a shortened piece, and the validity test spares
  // the decoding below its own checks.
  if (length == 0 || text.size() - i < length || !oem_is_utf8(text.substr(i, length))) return 0;
  char32_t code = length == 2 ? lead & 0x1F : lead & 0x0F;
  for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return is_unicode_space(code) ? length : 0;
}

}  // namespace

std::vector<std::string_view> oem_utf8_split_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0, start = 0;
  while (i < text.size()) {
    const std::size_t space = space_length(text, i);
    if (space == 0) {
      // Stepping by single bytes cannot find a space inside a character, since a continuation byte
      // is never taken for a lead byte.
      ++i;
      continue;
    }
    // Nothing is added between neighbouring spaces or at a leading one, so no word is empty. The
    // words are views and last only as long as the text.
    if (i > start) words.push_back(text.substr(start, i - start));
    i += space;
    start = i;
  }
  if (i > start) words.push_back(text.substr(start, i - start));
  return words;
}

// Empty text counts as valid. For each character the lead byte sets the length and the smallest
// code that needs it, and the continuation bytes supply six bits each.
bool oem_is_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t code = 0, least = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (bytes.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // The least code refuses overlong forms: C0 AF decodes to 2F, which one byte can hold.
    // Surrogates and codes above U+10FFFF are refused as well.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// Cannot fail, because every Latin-1 byte is the code of its character: E9 becomes C3 A9.
std::string oem_latin1_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::vector<std::string_view> oem_dpi_split_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_space(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t start = i;
    while (i < text.size() && !is_space(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::vector<std::string_view> oem_dpi_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // The equality lets empty text, and text that ends in a newline, give a last empty line: "a\n"
  // yields "a" and "". The loop then leaves through the break.
  while (start <= bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    bool last = end == std::string_view::npos;
    if (last) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!last && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A hash starts a comment anywhere in the line, even within a value. Cutting before the trim
    // also removes the blanks in front of it.
    if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    lines.push_back(trim(line));
    if (last) break;
    start = end + 1;
  }
  return lines;
}

std::string oem_io_message(const fs::path &path, const std::error_code &ec) { return path.string() + ": " + ec.message(); }

// Binary mode hands the bytes over as stored, line ends included; oem_dpi_lines deals with those.
std::string oem_read_bytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure(oem_io_message(path, std::error_code(errno, std::generic_category())));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw Failure(oem_io_message(path, std::error_code(errno, std::generic_category())));
  // A folder opens as a stream on some systems but reads nothing.
  std::error_code ec;
  // With an error code is_directory does not throw, and a failed query counts as no folder.
  if (fs::is_directory(path, ec)) throw Failure(oem_io_message(path, std::make_error_code(std::errc::is_a_directory)));
  return bytes;
}

// An absent key and a key without words both give null, so callers may use front() on any other
// result. The pointer leads into the map and is valid only while that entry stays unchanged.
const std::vector<std::string> *oem_dpi_words_of(const DpiValues &values, const std::string &key) {
  auto it = values.find(key);
  if (it == values.end() || it->second.empty()) return nullptr;
  return &it->second;
}

DpiValues oem_dpi_parse(std::string_view bytes) {
  DpiValues values;
  for (std::string_view line : oem_dpi_lines(bytes)) {
    // Only the first equals sign divides: "a = b = c" has the key "a" and the words "b", "=" and
    // "c". Lines without one are passed over.
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key = latin1_lower_utf8(trim(line.substr(0, eq)));
    std::vector<std::string> words;
    for (std::string_view word : oem_dpi_split_words(line.substr(eq + 1))) words.push_back(oem_latin1_to_utf8(word));
    // A repeated key replaces the earlier words as a whole; the lists are not joined.
    values.insert_or_assign(std::move(key), std::move(words));
  }
  return values;
}

DpiValues oem_dpi_read(const fs::path &path) { return oem_dpi_parse(oem_read_bytes(path)); }

// The key must be given in lower case, as stored. The value is folded too, unlike in
// oem_dpi_string, which keeps its case.
std::string oem_dpi_str(const DpiValues &values, const fs::path &path, const std::string &key) {
  const auto *words = oem_dpi_words_of(values, key);
  if (words == nullptr) throw Failure(key + " missing from " + path.string());
  return utf8_latin1_lower(words->front());
}

double oem_dpi_float(const DpiValues &values, const fs::path &path, const std::string &key) {
  std::string word = oem_dpi_str(values, path, key);
  auto value = oem_parse_float(word);
  if (!value) throw Failure(key + ": not a number");
  return *value;
}

std::string oem_dpi_string(const DpiValues &values, const std::string &key) {
  const auto *words = oem_dpi_words_of(values, key);
  if (words == nullptr) throw Failure(key + " missing from the .dpi");
  return words->front();
}

// An exact match, so "True" and "1" are false; the caller folds the word first, as oem_dpi_str
// does.
bool oem_dpi_is_true(std::string_view word) { return word == "true"; }

// Words that are not numbers are dropped silently: "1 x 2" gives 1 and 2, so a caller that needs a
// fixed count has to check it.
std::vector<double> oem_dpi_float_list(std::string_view text) {
  std::vector<double> numbers;
  for (std::string_view word : oem_utf8_split_words(text))
    if (auto value = oem_parse_float(word)) numbers.push_back(*value);
  return numbers;
}

std::int64_t oem_parse_int(std::string_view word) {
  std::string_view digits = word;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  bool all_digits = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  std::int64_t value = 0;
  if (all_digits) {
    // The minus stays with the digits so that the lowest 64-bit value, whose magnitude alone would
    // not fit, still reads. A plus is left out because from_chars refuses it.
    std::string text = (negative ? "-" : "") + std::string(digits);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size()) return value;
  }
  // Reached by an empty word, a lone sign, "1.5" and numbers beyond 64 bits alike.
  throw Failure("not an integer: " + std::string(word));
}

// Bytes outside A-Z stay as they are, so UTF-8 text remains intact but "É" is not folded.
std::string oem_ascii_lower(std::string text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace korvel
