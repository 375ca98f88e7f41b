/*
 * Matches host text against a scanf-style format and hands each converted field, as little-endian
 * bytes ready for the guest, to a callback. Scanner walks the format once from left to right with
 * a single input position that never moves back, and the first item that does not match ends the
 * scan. A conversion is parsed into a Conversion and dispatched by its letter, and what it finds
 * goes through one store step that also keeps the count. tcdfs_scan_text runs this on plain text;
 * oem_tcdfs_scan supplies a callback that writes to the guest addresses of the import call in
 * progress.
 */
#include "tcdfs_scan.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

#include "tcdfs_decimal.h"
#include "tcdfs_session.h"

namespace korvel {
namespace tcdfs_scan {

// Scanning white space; the vertical tab (11) is not among it.
bool is_scan_space(std::uint8_t c) { return c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Picks the unsigned type of T's size, so that integers, floats and doubles are all shifted out
// lowest byte first: the 16-bit value 0x1234 gives 34 12, whatever the host's byte order.
template <class T>
std::vector<std::uint8_t> little_endian(T value) {
  using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t,
                                  std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint16_t>>;
  const auto bits = std::bit_cast<Bits>(value);
  std::vector<std::uint8_t> bytes(sizeof(T));
  for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return bytes;
}

// One conversion of the format: %[*][width][h|l]letter.
struct Conversion {
  bool suppress = false;
  std::optional<std::size_t> width;
  char length = 0;  // 'h', 'l' or none
  char letter = 0;
};

// Parses the conversion whose "%" is at `at`; returns the index behind its
// letter, or nothing when the format ends first.
std::optional<std::size_t> parse_conversion(std::string_view format, std::size_t at, Conversion &c) {
  std::size_t i = at + 1;
  if (i < format.size() && format[i] == '*') {
    c.suppress = true;
    ++i;
  }
  if (i < format.size() && is_digit(format[i])) {
    std::size_t width = 0;
    // A width beyond any input is as good as no limit: saturate.
    for (; i < format.size() && is_digit(format[i]); ++i)
      width = std::min<std::size_t>(std::numeric_limits<std::uint32_t>::max(), width * 10 + (format[i] - '0'));
    c.width = width;
  }
  // One length letter is taken. In "%lld" the second "l" becomes the conversion letter, which
  // `convert` refuses, so the scan ends there.
  if (i < format.size() && (format[i] == 'h' || format[i] == 'l')) c.length = format[i++];
  if (i >= format.size()) return std::nullopt;
  c.letter = format[i];
  return i + 1;
}

class Scanner {
 public:
  Scanner(std::string_view input, const TcdfsAssign &assign) : input_(input), assign_(assign) {}

  TcdfsScanCount run(std::string_view format) {
    for (std::size_t f = 0; f < format.size();) {
      const auto byte = static_cast<std::uint8_t>(format[f]);
      if (is_scan_space(byte)) {
        while (f < format.size() && is_scan_space(static_cast<std::uint8_t>(format[f]))) ++f;
        // White space in the format matches any run of it in the input, an empty one included.
        skip_space();
        continue;
      }
      if (byte != '%') {
        if (!take_literal(format[f])) break;
        ++f;
        continue;
      }
      if (f + 1 < format.size() && format[f + 1] == '%') {
        if (!take_literal('%')) break;
        f += 2;
        continue;
      }
      Conversion c;
      const auto next = parse_conversion(format, f, c);
      if (!next || !convert(c)) break;
      f = *next;
    }
    return {count_, p_};
  }

 private:
  bool take_literal(char wanted) {
    if (p_ >= input_.size() || input_[p_] != wanted) return false;
    ++p_;
    return true;
  }

  void skip_space() {
    while (p_ < input_.size() && is_scan_space(static_cast<std::uint8_t>(input_[p_]))) ++p_;
  }

  // The end of a field that starts at q.
  std::size_t field_end(std::size_t q, const Conversion &c) const {
    // Comparing with the input left, not with q + width, avoids overflow for huge widths; it needs
    // q to be at most the input's size.
    if (c.width && *c.width <= input_.size() - q) return q + *c.width;
    return input_.size();
  }

  void store(const Conversion &c, std::span<const std::uint8_t> bytes) {
    // A suppressed field is still consumed by the caller but neither delivered nor counted.
    if (c.suppress) return;
    assign_(bytes);
    ++count_;
  }

  bool convert(const Conversion &c) {
    switch (c.letter) {
      case 'c': return convert_chars(c);
      case 'd': case 'i': case 'u': return convert_integer(c);
      case 'e': case 'f': case 'g': case 'E': case 'G': return convert_decimal(c);
      case 's': return convert_word(c);
      default: return false;
    }
  }

  bool convert_chars(const Conversion &c) {
    const std::size_t n = c.width.value_or(1);
    // All n characters or none: no white space is skipped, and a short input leaves the position
    // where it was.
    if (input_.size() - p_ < n) return false;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(input_.data() + p_);
    store(c, std::span<const std::uint8_t>(bytes, n));
    p_ += n;
    return true;
  }

  // Skips white space before a field; false when the input ends there.
  bool field_start() {
    skip_space();
    return p_ < input_.size();
  }

  bool convert_integer(const Conversion &c) {
    if (!field_start()) return false;
    const std::size_t end = field_end(p_, c);
    bool negative = false;
    // The sign uses up width: "%3d" on "-1234" gives -12 and leaves "34".
    if (p_ < end && (input_[p_] == '+' || input_[p_] == '-')) negative = input_[p_++] == '-';
    const std::size_t first = p_;
    // The magnitude of the most negative 64-bit value is one more than the
    // largest positive one.
    const std::uint64_t cap = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    std::uint64_t magnitude = 0;
    bool in_range = true;
    for (; p_ < end && is_digit(input_[p_]); ++p_) {
      const auto digit = static_cast<std::uint64_t>(input_[p_] - '0');
      // Tests before multiplying, so the magnitude cannot pass the cap: at 922337203685477580 a
      // positive number can take the digit 7 but not 8. Digits after an overflow are still
      // consumed.
      if (magnitude > (cap - digit) / 10) in_range = false;
      if (in_range) magnitude = magnitude * 10 + digit;
    }
    if (p_ == first || !in_range) return false;
    const std::uint64_t value = negative ? ~magnitude + 1 : magnitude;
    // The value is cut to its low bits: 70000 under "%hd" stores 4464.
    if (c.length == 'h')
      store(c, little_endian(static_cast<std::uint16_t>(value)));
    else
      store(c, little_endian(static_cast<std::uint32_t>(value)));
    return true;
  }

  bool convert_decimal(const Conversion &c) {
    if (!field_start()) return false;
    const std::string_view field = input_.substr(p_, field_end(p_, c) - p_);
    const std::size_t length = tcdfs_decimal_prefix(field);
    if (length == 0) {
      // A sign already passed counts as consumed.
      if (!field.empty() && (field[0] == '+' || field[0] == '-')) ++p_;
      return false;
    }
    const std::string_view number = field.substr(0, length);
    if (c.length == 'l')
      store(c, little_endian(tcdfs_decimal_value<double>(number)));
    else
      store(c, little_endian(tcdfs_decimal_value<float>(number)));
    p_ += length;
    return true;
  }

  bool convert_word(const Conversion &c) {
    if (!field_start()) return false;
    const std::size_t end = field_end(p_, c);
    std::size_t q = p_;
    while (q < end && !is_scan_space(static_cast<std::uint8_t>(input_[q]))) ++q;
    if (q == p_) return false;
    std::vector<std::uint8_t> bytes(input_.begin() + static_cast<std::ptrdiff_t>(p_),
                                    input_.begin() + static_cast<std::ptrdiff_t>(q));
    // The zero byte comes on top of the width: "%3s" on "abcdef" delivers four bytes.
    bytes.push_back(0);
    store(c, bytes);
    p_ = q;
    return true;
  }

  std::string_view input_;
  const TcdfsAssign &assign_;
  std::size_t p_ = 0;
  std::uint32_t count_ = 0;
};

}  // namespace tcdfs_scan

TcdfsScanCount tcdfs_scan_text(std::string_view input, std::string_view format, const TcdfsAssign &assign) {
  return tcdfs_scan::Scanner(input, assign).run(format);
}

TcdfsScanCount oem_tcdfs_scan(EmuSession &session, std::string_view input, std::string_view format) {
  // Counts on across the callback's calls, which hold it by reference. Suppressed fields do not
  // reach the callback, so "%d %*d %d" writes to the addresses in argument words 2 and 3.
  std::uint32_t k = 2;
  return tcdfs_scan_text(input, format, [&session, &k](std::span<const std::uint8_t> bytes) {
    tcdfs_write_quietly(session, emu_read_arg(session, k++), bytes);
  });
}

}  // namespace korvel
