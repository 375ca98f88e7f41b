#include "ima_msvcrt.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>

#include "host_maths.h"
#include "ima_answer_parts.h"
#include "ima_session.h"
#include "ima_text.h"
#include "import_tables.h"

namespace korvel {
namespace {

constexpr std::uint32_t kEilseq = 42;  // the runtime's EILSEQ
constexpr std::uint32_t kErange = 34;
constexpr std::uint32_t kEinval = 22;
// Guest texts are read up to their zero byte, at most this long.
constexpr std::size_t kTextLimit = 1 << 20;

using namespace ima_answer_parts;

ImportRow double_row(Answer answer) {
  ImportRow row = runtime_row(answer);
  row.double_result = true;
  return row;
}

ImportRow data_row(std::vector<std::uint8_t> bytes) {
  ImportRow row;
  row.kind = ImportRow::Kind::data;
  row.bytes = std::move(bytes);
  return row;
}

// ---- maths: double arguments on the stack, the result in the double cell ----

double double_arg(EmuSession &session, std::uint32_t k) {
  return emu_read_f64(session, emu_read_reg(session, UC_X86_REG_ESP) + 4 + 4 * k);
}

ImportAnswer double_result(EmuSession &session, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  std::uint8_t cell[8];
  for (int i = 0; i < 8; ++i) cell[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  emu_write_bytes(session, emu_layout::kDoubleCell, cell);
  return ImportAnswer::done();
}

template <double (*F)(double)>
ImportAnswer unary_maths(EmuSession &session) {
  return double_result(session, F(double_arg(session, 0)));
}

// Two doubles: the first in argument words 0-1, the second in 2-3.
template <double (*F)(double, double)>
ImportAnswer binary_maths(EmuSession &session) {
  return double_result(session, F(double_arg(session, 0), double_arg(session, 2)));
}

// Floats: one argument word each; the result, exact as a double, in the
// double cell like the double functions' (the caller stores ST(0) as float).
float float_arg(EmuSession &session, std::uint32_t k) { return std::bit_cast<float>(emu_read_arg(session, k)); }

template <float (*F)(float)>
ImportAnswer unary_float_maths(EmuSession &session) {
  return double_result(session, F(float_arg(session, 0)));
}

template <float (*F)(float, float)>
ImportAnswer binary_float_maths(EmuSession &session) {
  return double_result(session, F(float_arg(session, 0), float_arg(session, 1)));
}

// The x87 extended format is the host's long double too: its ten bytes of
// the argument's three words, and of the result in the double cell.
constexpr std::size_t kExtendedBytes = 10;

template <long double (*F)(long double)>
ImportAnswer extended_maths(EmuSession &session) {
  const std::vector<std::uint8_t> bytes =
      emu_read_bytes(session, emu_read_reg(session, UC_X86_REG_ESP) + 4, kExtendedBytes);
  long double x = 0;
  std::memcpy(&x, bytes.data(), kExtendedBytes);
  const long double result = F(x);
  std::uint8_t cell[kExtendedBytes];
  std::memcpy(cell, &result, kExtendedBytes);
  emu_write_bytes(session, emu_layout::kDoubleCell, cell);
  return ImportAnswer::done();
}

// sincos(x, &sine, &cosine), as the compiler calls it for a sine and a
// cosine of one angle: the host's sine and cosine of it.
ImportAnswer answer_sincos(EmuSession &session) {
  double sine = 0, cosine = 0;
  ::sincos(double_arg(session, 0), &sine, &cosine);
  const auto put = [&session](std::uint32_t address, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    emu_write_u32(session, address, static_cast<std::uint32_t>(bits));
    emu_write_u32(session, address + 4, static_cast<std::uint32_t>(bits >> 32));
  };
  put(emu_read_arg(session, 2), sine);
  put(emu_read_arg(session, 3), cosine);
  return ImportAnswer::done();
}

ImportAnswer answer_sincosf(EmuSession &session) {
  float sine = 0, cosine = 0;
  ::sincosf(float_arg(session, 0), &sine, &cosine);
  emu_write_u32(session, emu_read_arg(session, 1), std::bit_cast<std::uint32_t>(sine));
  emu_write_u32(session, emu_read_arg(session, 2), std::bit_cast<std::uint32_t>(cosine));
  return ImportAnswer::done();
}

ImportRow extended_row(Answer answer) {
  ImportRow row = runtime_row(answer);
  row.extended_result = true;
  return row;
}

using namespace host_maths;

// ---- character classes of the "C" locale: ASCII only ----

std::int32_t int_arg(EmuSession &session, std::uint32_t k) { return static_cast<std::int32_t>(emu_read_arg(session, k)); }

template <bool (*Test)(std::int32_t)>
ImportAnswer char_class(EmuSession &session) {
  const std::int32_t c = int_arg(session, 0);
  return ImportAnswer::of(c >= 0 && c < 128 && Test(c) ? 1 : 0);
}

bool is_upper(std::int32_t c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(std::int32_t c) { return c >= 'a' && c <= 'z'; }
bool is_digit(std::int32_t c) { return c >= '0' && c <= '9'; }
bool is_alpha(std::int32_t c) { return is_upper(c) || is_lower(c); }
bool is_alnum(std::int32_t c) { return is_alpha(c) || is_digit(c); }
bool is_space(std::int32_t c) { return (c >= 9 && c <= 13) || c == ' '; }
bool is_xdigit(std::int32_t c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_punct(std::int32_t c) { return c > 32 && c < 127 && !is_alnum(c); }
bool is_cntrl(std::int32_t c) { return c < 32 || c == 127; }

std::uint32_t to_lower(std::uint32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
std::uint32_t to_upper(std::uint32_t c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

ImportAnswer answer_tolower(EmuSession &session) { return ImportAnswer::of(to_lower(emu_read_arg(session, 0))); }
ImportAnswer answer_toupper(EmuSession &session) { return ImportAnswer::of(to_upper(emu_read_arg(session, 0))); }
// The wide forms take and give a 16-bit character.
ImportAnswer answer_towlower(EmuSession &session) { return ImportAnswer::of(to_lower(emu_read_arg(session, 0) & 0xFFFF)); }
ImportAnswer answer_towupper(EmuSession &session) { return ImportAnswer::of(to_upper(emu_read_arg(session, 0) & 0xFFFF)); }

// iswctype(c, mask) with the runtime's class bits.
ImportAnswer answer_iswctype(EmuSession &session) {
  const std::uint32_t c = emu_read_arg(session, 0) & 0xFFFF;
  const std::uint32_t mask = emu_read_arg(session, 1) & 0xFFFF;
  if (c >= 128) return ImportAnswer::of(0);
  const auto ch = static_cast<std::int32_t>(c);
  std::uint32_t bits = 0;
  if (is_upper(ch)) bits |= 0x1;
  if (is_lower(ch)) bits |= 0x2;
  if (is_digit(ch)) bits |= 0x4;
  if (is_space(ch)) bits |= 0x8;
  if (is_punct(ch)) bits |= 0x10;
  if (is_cntrl(ch)) bits |= 0x20;
  if (ch == ' ' || ch == '\t') bits |= 0x40;
  if (is_xdigit(ch)) bits |= 0x80;
  if (is_alpha(ch)) bits |= 0x100;
  return ImportAnswer::of(bits & mask);
}

// ---- texts ----

std::string text_arg(EmuSession &session, std::uint32_t k) {
  return emu_read_text(session, emu_read_arg(session, k), kTextLimit);
}

void write_wide(EmuSession &session, std::uint32_t address, const std::vector<std::uint16_t> &text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(2 * text.size());
  for (const std::uint16_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  emu_write_bytes(session, address, bytes);
}

void write_text(EmuSession &session, std::uint32_t address, std::string_view text) {
  emu_write_bytes(session, address,
                  std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
}

ImportAnswer answer_strchr(EmuSession &session) {
  const std::uint32_t text = emu_read_arg(session, 0);
  const std::string bytes = emu_read_text(session, text, kTextLimit);
  const char wanted = static_cast<char>(emu_read_arg(session, 1));
  if (wanted == 0) return ImportAnswer::of(text + static_cast<std::uint32_t>(bytes.size()));
  const std::size_t at = bytes.find(wanted);
  return ImportAnswer::of(at == std::string::npos ? 0 : text + static_cast<std::uint32_t>(at));
}

ImportAnswer answer_strstr(EmuSession &session) {
  const std::uint32_t text = emu_read_arg(session, 0);
  const std::size_t at = emu_read_text(session, text, kTextLimit).find(text_arg(session, 1));
  return ImportAnswer::of(at == std::string::npos ? 0 : text + static_cast<std::uint32_t>(at));
}

ImportAnswer answer_strspn(EmuSession &session) {
  const std::string text = text_arg(session, 0), accepted = text_arg(session, 1);
  const std::size_t at = text.find_first_not_of(accepted);
  return ImportAnswer::of(static_cast<std::uint32_t>(at == std::string::npos ? text.size() : at));
}

ImportAnswer answer_strcpy(EmuSession &session) {
  const std::uint32_t destination = emu_read_arg(session, 0);
  const std::string source = text_arg(session, 1);
  write_text(session, destination, std::string_view(source.c_str(), source.size() + 1));
  return ImportAnswer::of(destination);
}

// Exactly n bytes: the source's first bytes, then zeros.
ImportAnswer answer_strncpy(EmuSession &session) {
  const std::uint32_t destination = emu_read_arg(session, 0);
  const std::uint32_t n = emu_read_arg(session, 2);
  std::string source = emu_read_text(session, emu_read_arg(session, 1), n);
  source.resize(n, '\0');
  write_text(session, destination, source);
  return ImportAnswer::of(destination);
}

ImportAnswer answer_strcoll(EmuSession &session) {
  const int order = text_arg(session, 0).compare(text_arg(session, 1));
  return ImportAnswer::of(static_cast<std::uint32_t>(order < 0 ? -1 : order > 0 ? 1 : 0));
}

ImportAnswer answer_wcscoll(EmuSession &session) {
  const auto a = ima_read_wide(session, emu_read_arg(session, 0)), b = ima_read_wide(session, emu_read_arg(session, 1));
  return ImportAnswer::of(a < b ? 0xFFFFFFFFu : a > b ? 1u : 0u);
}

// The "C" locale's transformation is a copy: the length, and the copy with
// its zero when it fits in n.
ImportAnswer answer_strxfrm(EmuSession &session) {
  const std::string source = text_arg(session, 1);
  if (source.size() < emu_read_arg(session, 2))
    write_text(session, emu_read_arg(session, 0), std::string_view(source.c_str(), source.size() + 1));
  return ImportAnswer::of(static_cast<std::uint32_t>(source.size()));
}

ImportAnswer answer_wcsxfrm(EmuSession &session) {
  std::vector<std::uint16_t> source = ima_read_wide(session, emu_read_arg(session, 1));
  const auto length = static_cast<std::uint32_t>(source.size());
  source.push_back(0);
  if (length < emu_read_arg(session, 2)) write_wide(session, emu_read_arg(session, 0), source);
  return ImportAnswer::of(length);
}

ImportAnswer answer_wcslen(EmuSession &session) {
  return ImportAnswer::of(static_cast<std::uint32_t>(ima_read_wide(session, emu_read_arg(session, 0)).size()));
}

// strtol and strtoul: the host's own parse of the same text in the "C"
// locale, clamped to 32 bits with ERANGE as the runtime's long does.
ImportAnswer parse_number(EmuSession &session, bool is_signed) {
  const std::uint32_t start = emu_read_arg(session, 0);
  const std::uint32_t end_cell = emu_read_arg(session, 1);
  const int base = int_arg(session, 2);
  const std::string text = emu_read_text(session, start, kTextLimit);
  if (base < 0 || base == 1 || base > 36) {
    ima_set_errno(session, kEinval);
    if (end_cell != 0) emu_write_u32(session, end_cell, start);
    return ImportAnswer::of(0);
  }
  char *end = nullptr;
  errno = 0;
  std::uint32_t value = 0;
  bool range = false;
  if (is_signed) {
    const long long parsed = std::strtoll(text.c_str(), &end, base);
    range = errno == ERANGE || parsed > INT32_MAX || parsed < INT32_MIN;
    value = static_cast<std::uint32_t>(range ? (parsed < 0 ? INT32_MIN : INT32_MAX) : parsed);
  } else {
    // A negated number wraps within 32 bits, as the runtime's unsigned long does.
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, base);
    const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
    const bool negated = first != std::string::npos && text[first] == '-';
    const unsigned long long magnitude = negated ? 0 - parsed : parsed;
    range = errno == ERANGE || magnitude > UINT32_MAX;
    value = range ? UINT32_MAX : static_cast<std::uint32_t>(parsed);
  }
  if (range) ima_set_errno(session, kErange);
  if (end_cell != 0) emu_write_u32(session, end_cell, start + static_cast<std::uint32_t>(end - text.c_str()));
  return ImportAnswer::of(value);
}

ImportAnswer answer_strtol(EmuSession &session) { return parse_number(session, true); }
ImportAnswer answer_strtoul(EmuSession &session) { return parse_number(session, false); }

ImportAnswer answer_atoi(EmuSession &session) {
  const std::string text = text_arg(session, 0);
  errno = 0;
  const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
  const long long value = std::clamp<long long>(parsed, INT32_MIN, INT32_MAX);
  return ImportAnswer::of(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
}

// ---- the "C" locale's wide and multibyte conversions: one byte per character up to 255 ----

ImportAnswer answer_wctomb(EmuSession &session) {
  const std::uint32_t out = emu_read_arg(session, 0);
  const std::uint32_t c = emu_read_arg(session, 1) & 0xFFFF;
  if (out == 0) return ImportAnswer::of(0);  // no shift states
  if (c > 0xFF) {
    ima_set_errno(session, kEilseq);
    return ImportAnswer::of(0xFFFFFFFFu);
  }
  const std::uint8_t byte = static_cast<std::uint8_t>(c);
  emu_write_bytes(session, out, std::span<const std::uint8_t>(&byte, 1));
  return ImportAnswer::of(1);
}

// mbstowcs(out, text, n): the count of characters without the zero; with no
// output, the count of the whole text.
ImportAnswer answer_mbstowcs(EmuSession &session) {
  const std::uint32_t out = emu_read_arg(session, 0);
  const std::string text = text_arg(session, 1);
  const std::uint32_t n = emu_read_arg(session, 2);
  if (out == 0) return ImportAnswer::of(static_cast<std::uint32_t>(text.size()));
  std::vector<std::uint16_t> wide;
  for (std::size_t i = 0; i <= text.size() && wide.size() < n; ++i)
    wide.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
  write_wide(session, out, wide);
  const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), n));
  return ImportAnswer::of(count);
}

ImportAnswer answer_wcstombs(EmuSession &session) {
  const std::uint32_t out = emu_read_arg(session, 0);
  const std::vector<std::uint16_t> wide = ima_read_wide(session, emu_read_arg(session, 1));
  const std::uint32_t n = emu_read_arg(session, 2);
  std::string bytes;
  for (const std::uint16_t c : wide) {
    if (c > 0xFF) {
      ima_set_errno(session, kEilseq);
      return ImportAnswer::of(0xFFFFFFFFu);
    }
    bytes.push_back(static_cast<char>(c));
  }
  if (out == 0) return ImportAnswer::of(static_cast<std::uint32_t>(bytes.size()));
  const std::size_t count = std::min<std::size_t>(bytes.size(), n);
  std::string written = bytes.substr(0, count);
  if (count < n) written.push_back('\0');
  write_text(session, out, written);
  return ImportAnswer::of(static_cast<std::uint32_t>(count));
}

// ---- the locale ----

// localeconv: the "C" locale's conventions: "." and empty texts, and
// CHAR_MAX for every count.
ImportAnswer answer_localeconv(EmuSession &session) {
  auto &data = session.data<ImaSessionData>();
  if (data.locale_conventions == 0) {
    const std::uint8_t texts[] = {'.', 0, 0};
    const std::uint32_t point = emu_heap_alloc(session, texts);
    const std::uint32_t empty = point + 2;
    const std::uint32_t record = ima_cell(session, data.locale_conventions, 48);
    for (std::uint32_t field = 0; field < 10; ++field) emu_write_u32(session, record + 4 * field, field == 0 ? point : empty);
    const std::vector<std::uint8_t> counts(8, CHAR_MAX);
    emu_write_bytes(session, record + 40, counts);
  }
  return ImportAnswer::of(data.locale_conventions);
}

// setlocale: the process stays in the "C" locale; asking for it, for the
// user's default ("") or for the current one gives "C", any other fails.
ImportAnswer answer_setlocale(EmuSession &session) {
  auto &data = session.data<ImaSessionData>();
  const std::uint32_t asked = emu_read_arg(session, 1);
  const std::string name = asked == 0 ? "C" : text_arg(session, 1);
  if (name != "C" && !name.empty()) return ImportAnswer::of(0);
  if (data.locale_name == 0) {
    const std::uint8_t c_name[] = {'C', 0};
    data.locale_name = emu_heap_alloc(session, c_name);
  }
  return ImportAnswer::of(data.locale_name);
}

// getenv: the environment holds TMP and TEMP (names compared without
// case, as Windows does) when the caller grants a writable temporary
// folder: its root, "<letter>:\\". Nothing else is set.
ImportAnswer answer_getenv(EmuSession &session) {
  auto &data = session.data<ImaSessionData>();
  const std::string name = ascii_lower_case(text_arg(session, 0));
  if (name != "tmp" && name != "temp") return ImportAnswer::of(0);
  for (const GuestFolder &folder : data.hooks.folders.folders()) {
    if (!folder.temporary || !folder.writable) continue;
    if (data.temporary_root == 0) {
      const std::uint8_t root[] = {static_cast<std::uint8_t>(folder.letter), ':', '\\', 0};
      data.temporary_root = emu_heap_alloc(session, root);
    }
    return ImportAnswer::of(data.temporary_root);
  }
  return ImportAnswer::of(0);
}

// ---- errors ----

ImportAnswer answer_errno(EmuSession &session) {
  return ImportAnswer::of(ima_cell(session, session.data<ImaSessionData>().errno_cell, 4));
}

// The runtime's texts of the numbers the library's paths set.
ImportAnswer answer_strerror(EmuSession &session) {
  const std::uint32_t number = emu_read_arg(session, 0);
  const char *text = number == 0          ? "No error"
                     : number == 2        ? "No such file or directory"
                     : number == 9        ? "Bad file descriptor"
                     : number == 12       ? "Not enough space"
                     : number == 13       ? "Permission denied"
                     : number == 17       ? "File exists"
                     : number == kEinval  ? "Invalid argument"
                     : number == 24       ? "Too many open files"
                     : number == 28       ? "No space left on device"
                     : number == kErange  ? "Result too large"
                     : number == kEilseq  ? "Illegal byte sequence"
                                          : "Unknown error";
  auto &data = session.data<ImaSessionData>();
  const std::uint32_t cell = ima_cell(session, data.error_text, 96);
  write_text(session, cell, std::string_view(text, std::strlen(text) + 1));
  return ImportAnswer::of(cell);
}

ImportAnswer stop_with(EmuSession &session, const std::string &what) {
  emu_fail(session, session.data<ImaSessionData>().who + " " + what);
  return ImportAnswer::done();
}

ImportAnswer answer_amsg_exit(EmuSession &session) {
  return stop_with(session, "ended with runtime error R60" + std::to_string(int_arg(session, 0)));
}

ImportAnswer answer_abort(EmuSession &session) { return stop_with(session, "called abort"); }

ImportAnswer answer_assert(EmuSession &session) {
  return stop_with(session, "failed an assertion: " + text_arg(session, 0) + ", file " + text_arg(session, 1) +
                                ", line " + std::to_string(emu_read_arg(session, 2)));
}

// ---- time ----

std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// time(): 32-bit seconds since 1970, also stored at the argument.
ImportAnswer answer_time(EmuSession &session) {
  const auto value = static_cast<std::uint32_t>(now_seconds());
  if (const std::uint32_t cell = emu_read_arg(session, 0); cell != 0) emu_write_u32(session, cell, value);
  return ImportAnswer::of(value);
}

std::vector<std::uint8_t> tm_bytes(const std::tm &t) {
  const int fields[] = {t.tm_sec, t.tm_min, t.tm_hour, t.tm_mday, t.tm_mon, t.tm_year, t.tm_wday, t.tm_yday, t.tm_isdst};
  std::vector<std::uint8_t> bytes;
  for (const int field : fields)
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(field) >> (8 * i)));
  return bytes;
}

std::tm tm_at(EmuSession &session, std::uint32_t address) {
  std::tm t{};
  int *fields[] = {&t.tm_sec, &t.tm_min, &t.tm_hour, &t.tm_mday, &t.tm_mon, &t.tm_year, &t.tm_wday, &t.tm_yday, &t.tm_isdst};
  for (std::uint32_t i = 0; i < 9; ++i) *fields[i] = static_cast<std::int32_t>(emu_read_u32(session, address + 4 * i));
  return t;
}

// localtime() of a 32-bit time: one record the session keeps, as the
// runtime keeps one; null before 1970.
ImportAnswer answer_localtime(EmuSession &session) {
  const std::uint32_t cell = emu_read_arg(session, 0);
  if (cell == 0) return ImportAnswer::of(0);
  const auto seconds = static_cast<std::int32_t>(emu_read_u32(session, cell));
  std::tm local{};
  const auto t = static_cast<std::time_t>(seconds);
  if (seconds < 0 || localtime_r(&t, &local) == nullptr) return ImportAnswer::of(0);
  const std::uint32_t record = ima_cell(session, session.data<ImaSessionData>().time_record, 36);
  emu_write_bytes(session, record, tm_bytes(local));
  return ImportAnswer::of(record);
}

// The "C" locale's formats of the runtime where they differ from the host's.
std::string runtime_format(const std::string &format) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    const char directive = format[++i];
    if (directive == 'c') out += "%m/%d/%y %H:%M:%S";
    else if (directive == 'x') out += "%m/%d/%y";
    else if (directive == 'X') out += "%H:%M:%S";
    else out += std::string{'%', directive};
  }
  return out;
}

// strftime(out, n, format, record): the count without the zero, or 0 when
// the text and its zero do not fit.
ImportAnswer answer_strftime(EmuSession &session) {
  const std::uint32_t out = emu_read_arg(session, 0), n = emu_read_arg(session, 1);
  const std::tm t = tm_at(session, emu_read_arg(session, 3));
  std::vector<char> text(std::max<std::uint32_t>(std::min<std::uint32_t>(n, 1 << 16), 1));
  const std::size_t count = std::strftime(text.data(), text.size(), runtime_format(text_arg(session, 2)).c_str(), &t);
  if (count == 0 && n != 0) return ImportAnswer::of(0);
  write_text(session, out, std::string_view(text.data(), count + 1));
  return ImportAnswer::of(static_cast<std::uint32_t>(count));
}

ImportAnswer answer_wcsftime(EmuSession &session) {
  const std::uint32_t out = emu_read_arg(session, 0), n = emu_read_arg(session, 1);
  std::string format;
  for (const std::uint16_t c : ima_read_wide(session, emu_read_arg(session, 2))) format.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  const std::tm t = tm_at(session, emu_read_arg(session, 3));
  std::vector<char> text(std::max<std::uint32_t>(std::min<std::uint32_t>(n, 1 << 16), 1));
  const std::size_t count = std::strftime(text.data(), text.size(), runtime_format(format).c_str(), &t);
  if (count == 0 && n != 0) return ImportAnswer::of(0);
  std::vector<std::uint16_t> wide(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count + 1));
  for (auto &c : wide) c = static_cast<std::uint8_t>(c);
  write_wide(session, out, wide);
  return ImportAnswer::of(static_cast<std::uint32_t>(count));
}

// ---- what the library's XML parser (Xerces-C) adds ----

// Case-blind comparisons and case mapping of the "C" locale: ASCII only;
// the difference of the first lower-cased characters that differ.
template <class Char>
ImportAnswer compare_blind(const std::basic_string<Char> &a, const std::basic_string<Char> &b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t x = i < a.size() ? to_lower(a[i]) : 0, y = i < b.size() ? to_lower(b[i]) : 0;
    if (x != y || x == 0) return ImportAnswer::of(static_cast<std::uint32_t>(static_cast<std::int32_t>(x) - static_cast<std::int32_t>(y)));
  }
  return ImportAnswer::of(0);
}

std::basic_string<std::uint16_t> wide_arg(EmuSession &session, std::uint32_t k) {
  const std::vector<std::uint16_t> text = ima_read_wide(session, emu_read_arg(session, k));
  return {text.begin(), text.end()};
}

ImportAnswer answer_stricmp(EmuSession &session) {
  return compare_blind(text_arg(session, 0), text_arg(session, 1), std::string::npos);
}
ImportAnswer answer_strnicmp(EmuSession &session) {
  return compare_blind(text_arg(session, 0), text_arg(session, 1), emu_read_arg(session, 2));
}
ImportAnswer answer_wcsicmp(EmuSession &session) {
  return compare_blind(wide_arg(session, 0), wide_arg(session, 1), std::string::npos);
}
ImportAnswer answer_wcsnicmp(EmuSession &session) {
  return compare_blind(wide_arg(session, 0), wide_arg(session, 1), emu_read_arg(session, 2));
}

// _wcslwr(text) and _wcsupr(text): in place, the text's address back.
template <std::uint32_t (*Map)(std::uint32_t)>
ImportAnswer map_wide_in_place(EmuSession &session) {
  const std::uint32_t address = emu_read_arg(session, 0);
  std::vector<std::uint16_t> text = ima_read_wide(session, address);
  for (auto &c : text) c = static_cast<std::uint16_t>(Map(c));
  write_wide(session, address, text);
  return ImportAnswer::of(address);
}

ImportAnswer answer_strcat(EmuSession &session) {
  const std::uint32_t destination = emu_read_arg(session, 0);
  const std::string head = text_arg(session, 0), tail = text_arg(session, 1);
  write_text(session, destination + static_cast<std::uint32_t>(head.size()), std::string_view(tail.c_str(), tail.size() + 1));
  return ImportAnswer::of(destination);
}

// div(numerator, denominator): the quotient in EAX and the remainder in
// EDX, as an eight-byte record comes back.
ImportAnswer answer_div(EmuSession &session) {
  const std::int32_t numerator = int_arg(session, 0), denominator = int_arg(session, 1);
  if (denominator == 0 || (numerator == INT32_MIN && denominator == -1)) return stop_with(session, "divided by zero in div");
  emu_write_reg(session, UC_X86_REG_EAX, static_cast<std::uint32_t>(numerator / denominator));
  emu_write_reg(session, UC_X86_REG_EDX, static_cast<std::uint32_t>(numerator % denominator));
  return ImportAnswer::done();
}

ImportAnswer answer_exit(EmuSession &session) {
  return stop_with(session, "called exit(" + std::to_string(int_arg(session, 0)) + ")");
}

// gmtime() of a 32-bit time, in the record localtime() fills (the runtime
// keeps one for both); null before 1970.
ImportAnswer answer_gmtime(EmuSession &session) {
  const std::uint32_t cell = emu_read_arg(session, 0);
  if (cell == 0) return ImportAnswer::of(0);
  const auto seconds = static_cast<std::int32_t>(emu_read_u32(session, cell));
  std::tm utc{};
  const auto t = static_cast<std::time_t>(seconds);
  if (seconds < 0 || gmtime_r(&t, &utc) == nullptr) return ImportAnswer::of(0);
  const std::uint32_t record = ima_cell(session, session.data<ImaSessionData>().time_record, 36);
  emu_write_bytes(session, record, tm_bytes(utc));
  return ImportAnswer::of(record);
}

// mktime(record): the local time of the record as 32-bit seconds, the
// record normalised in place; -1 when it does not fit.
ImportAnswer answer_mktime(EmuSession &session) {
  const std::uint32_t record = emu_read_arg(session, 0);
  std::tm t = tm_at(session, record);
  const std::time_t seconds = std::mktime(&t);
  if (seconds == static_cast<std::time_t>(-1) || seconds < 0 || seconds > INT32_MAX) return ImportAnswer::of(0xFFFFFFFFu);
  emu_write_bytes(session, record, tm_bytes(t));
  return ImportAnswer::of(static_cast<std::uint32_t>(seconds));
}


// _initterm(begin, end): calls each non-null initialiser of the table in
// order. The guest runs it itself, so that the initialisers run as guest
// code inside the call.
std::vector<std::uint8_t> initterm_routine() {
  return {
      0x56,                    // push esi
      0x57,                    // push edi
      0x8B, 0x74, 0x24, 0x0C,  // mov esi, [esp+12]
      0x8B, 0x7C, 0x24, 0x10,  // mov edi, [esp+16]
      0x39, 0xFE,              // next: cmp esi, edi
      0x73, 0x0D,              // jae done
      0x8B, 0x06,              // mov eax, [esi]
      0x85, 0xC0,              // test eax, eax
      0x74, 0x02,              // jz skip
      0xFF, 0xD0,              // call eax
      0x83, 0xC6, 0x04,        // skip: add esi, 4
      0xEB, 0xEF,              // jmp next
      0x5F,                    // done: pop edi
      0x5E,                    // pop esi
      0xC3,                    // ret
  };
}

}  // namespace

const ImportLibraryTable &ima_msvcrt_table() {
  static const ImportLibraryTable table = [] {
    ImportLibraryTable t = {
        {"__mb_cur_max", data_row({1, 0, 0, 0})},
        // stdin, stdout and stderr: three FILE records of 32 bytes.
        {"_iob", data_row(std::vector<std::uint8_t>(3 * 32, 0))},
        {"__setusermatherr", runtime_row(&answer_zero)},
        {"_amsg_exit", runtime_row(&answer_amsg_exit)},
        {"abort", runtime_row(&answer_abort)},
        {"_assert", runtime_row(&answer_assert)},
        {"_errno", runtime_row(&answer_errno)},
        {"strerror", runtime_row(&answer_strerror)},
        // One thread: the runtime's locks never wait.
        {"_lock", runtime_row(&answer_zero)},
        {"_unlock", runtime_row(&answer_zero)},
        // The emulated process has no environment.
        {"getenv", runtime_row(&answer_getenv)},
        // Asked through GetProcAddress by the runtime's start-up: the "C"
        // locale has no code page.
        {"___lc_codepage_func", runtime_row(&answer_zero)},
        {"acos", double_row(&unary_maths<acos_of>)},
        {"asin", double_row(&unary_maths<asin_of>)},
        {"atan", double_row(&unary_maths<atan_of>)},
        {"log10", double_row(&unary_maths<log10_of>)},
        {"tanh", double_row(&unary_maths<tanh_of>)},
        {"_hypot", double_row(&binary_maths<hypot_of>)},
        // What the library takes from the runtime instead of the
        // toolchain's own x87 maths.
        {"exp", double_row(&unary_maths<exp_of>)},
        {"log", double_row(&unary_maths<log_of>)},
        {"sin", double_row(&unary_maths<sin_of>)},
        {"cos", double_row(&unary_maths<cos_of>)},
        {"pow", double_row(&binary_maths<pow_of>)},
        {"atan2", double_row(&binary_maths<atan2_of>)},
        {"sincos", runtime_row(&answer_sincos)},
        // ... and instead of mingw-w64's inline float versions (the
        // double function rounded to float) and its x87 ones.
        {"expf", double_row(&unary_float_maths<expf_of>)},
        {"logf", double_row(&unary_float_maths<logf_of>)},
        {"log10f", double_row(&unary_float_maths<log10f_of>)},
        {"sinf", double_row(&unary_float_maths<sinf_of>)},
        {"cosf", double_row(&unary_float_maths<cosf_of>)},
        {"tanf", double_row(&unary_float_maths<tanf_of>)},
        {"atanf", double_row(&unary_float_maths<atanf_of>)},
        {"asinf", double_row(&unary_float_maths<asinf_of>)},
        {"acosf", double_row(&unary_float_maths<acosf_of>)},
        {"sinhf", double_row(&unary_float_maths<sinhf_of>)},
        {"coshf", double_row(&unary_float_maths<coshf_of>)},
        {"tanhf", double_row(&unary_float_maths<tanhf_of>)},
        {"powf", double_row(&binary_float_maths<powf_of>)},
        {"atan2f", double_row(&binary_float_maths<atan2f_of>)},
        {"hypotf", double_row(&binary_float_maths<hypotf_of>)},
        {"sincosf", runtime_row(&answer_sincosf)},
        {"expl", extended_row(&extended_maths<expl_of>)},
        {"log10l", extended_row(&extended_maths<log10l_of>)},
        {"isalnum", runtime_row(&char_class<is_alnum>)},
        {"isalpha", runtime_row(&char_class<is_alpha>)},
        {"islower", runtime_row(&char_class<is_lower>)},
        {"isupper", runtime_row(&char_class<is_upper>)},
        {"isspace", runtime_row(&char_class<is_space>)},
        {"isxdigit", runtime_row(&char_class<is_xdigit>)},
        {"iswctype", runtime_row(&answer_iswctype)},
        {"tolower", runtime_row(&answer_tolower)},
        {"toupper", runtime_row(&answer_toupper)},
        {"towlower", runtime_row(&answer_towlower)},
        {"towupper", runtime_row(&answer_towupper)},
        {"strchr", runtime_row(&answer_strchr)},
        {"strstr", runtime_row(&answer_strstr)},
        {"strspn", runtime_row(&answer_strspn)},
        {"strcpy", runtime_row(&answer_strcpy)},
        {"strncpy", runtime_row(&answer_strncpy)},
        {"strcoll", runtime_row(&answer_strcoll)},
        {"wcscoll", runtime_row(&answer_wcscoll)},
        {"strxfrm", runtime_row(&answer_strxfrm)},
        {"wcsxfrm", runtime_row(&answer_wcsxfrm)},
        {"wcslen", runtime_row(&answer_wcslen)},
        {"strtol", runtime_row(&answer_strtol)},
        {"strtoul", runtime_row(&answer_strtoul)},
        {"atoi", runtime_row(&answer_atoi)},
        {"wctomb", runtime_row(&answer_wctomb)},
        {"mbstowcs", runtime_row(&answer_mbstowcs)},
        {"wcstombs", runtime_row(&answer_wcstombs)},
        {"localeconv", runtime_row(&answer_localeconv)},
        {"setlocale", runtime_row(&answer_setlocale)},
        {"time", runtime_row(&answer_time)},
        {"localtime", runtime_row(&answer_localtime)},
        {"strftime", runtime_row(&answer_strftime)},
        {"wcsftime", runtime_row(&answer_wcsftime)},
        // What the library's XML parser (Xerces-C) adds.
        {"_stricmp", runtime_row(&answer_stricmp)},
        {"_strnicmp", runtime_row(&answer_strnicmp)},
        {"_wcsicmp", runtime_row(&answer_wcsicmp)},
        {"_wcsnicmp", runtime_row(&answer_wcsnicmp)},
        {"_wcslwr", runtime_row(&map_wide_in_place<to_lower>)},
        {"_wcsupr", runtime_row(&map_wide_in_place<to_upper>)},
        {"strcat", runtime_row(&answer_strcat)},
        {"div", runtime_row(&answer_div)},
        {"exit", runtime_row(&answer_exit)},
        {"gmtime", runtime_row(&answer_gmtime)},
        {"mktime", runtime_row(&answer_mktime)},
        // Seconds west of UTC: none, as GetTimeZoneInformation answers.
        {"_timezone", data_row({0, 0, 0, 0})},
    };
    ImportRow initterm;
    initterm.kind = ImportRow::Kind::code;
    initterm.bytes = initterm_routine();
    t.emplace("_initterm", std::move(initterm));
    return t;
  }();
  return table;
}

}  // namespace korvel
