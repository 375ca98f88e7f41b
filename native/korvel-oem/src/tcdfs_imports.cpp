/*
 * Supplies the C runtime functions that the guest library imports in this session. A call arrives
 * at oem_tcdfs_imports with an address, and the shared handler resolves names through
 * tcdfs_own_imports, which asks the file functions first and then the table here. Each answer
 * reads its arguments from the guest, computes on host copies and returns a 32-bit value; atof
 * instead leaves its result in a guest cell.
 */
#include "tcdfs_imports.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tcdfs_decimal.h"
#include "tcdfs_files.h"
#include "tcdfs_scan.h"
#include "tcdfs_session.h"

namespace korvel {
namespace tcdfs_imports {

// Padding of "strncpy" goes out in chunks of this size: the guest chooses
// the count, and the host never holds more than one chunk for it.
constexpr std::size_t kPadChunk = 4096;

std::string text_arg(EmuSession &session, std::uint32_t k) {
  return oem_tcdfs_read_cstr(session, emu_read_arg(session, k));
}

// Only the low eight bits count, so a character passed sign-extended as 0xFFFFFFE9 is taken as
// 0xE9.
std::uint8_t byte_arg(EmuSession &session, std::uint32_t k) {
  return static_cast<std::uint8_t>(emu_read_arg(session, k));
}

ImportAnswer truth(bool value) { return ImportAnswer::of(value ? 1 : 0); }

// Reduces a comparison to -1, 0 or 1, so the guest never sees the host library's own magnitudes.
ImportAnswer order(int comparison) {
  return ImportAnswer::of(static_cast<std::uint32_t>(comparison < 0 ? -1 : comparison > 0 ? 1 : 0));
}

bool is_upper(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(std::uint8_t c) { return c >= 'a' && c <= 'z'; }
bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }
// Only the ASCII letters change, whatever the host's locale; bytes from 128 up pass through.
std::uint8_t lower(std::uint8_t c) { return is_upper(c) ? static_cast<std::uint8_t>(c + ('a' - 'A')) : c; }

// Trimming white space of "atof" and "atoi" (bytes 9 to 13 and the space)
// includes the vertical tab that scanning white space leaves out.
std::string_view trimmed(std::string_view text) {
  const auto is_trim_space = [](char c) { return (c >= 9 && c <= 13) || c == ' '; };
  while (!text.empty() && is_trim_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_trim_space(text.back())) text.remove_suffix(1);
  return text;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  // The length test must come first, since std::equal reads as many characters of b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lower(static_cast<std::uint8_t>(x)) == lower(static_cast<std::uint8_t>(y));
         });
}

// The whole trimmed text as a number, else 0.0.
double atof_value(std::string_view text) {
  text = trimmed(text);
  // Only the unsigned words match; "-inf" falls through to the number test below and gives 0.0.
  if (equals_ignoring_case(text, "inf") || equals_ignoring_case(text, "infinity"))
    return std::numeric_limits<double>::infinity();
  if (equals_ignoring_case(text, "nan")) return std::numeric_limits<double>::quiet_NaN();
  // The number has to fill the text, which tcdfs_decimal_value also demands of its argument.
  // "12abc" gives 0.0, and so does "1e+", where only the "1" is measured.
  if (text.empty() || tcdfs_decimal_prefix(text) != text.size()) return 0.0;
  return tcdfs_decimal_value<double>(text);
}

// The whole trimmed text as a signed 32-bit integer, else 0.
std::int32_t atoi_value(std::string_view text) {
  text = trimmed(text);
  bool negative = false;
  // One sign is taken off; a second one, as in "--5", is no digit and gives 0.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  std::int64_t value = 0;
  for (const char c : text) {
    if (!is_digit(static_cast<std::uint8_t>(c))) return 0;
    value = value * 10 + (c - '0');
    // Testing at each digit keeps the value within 64 bits however long the text is. 2147483648
    // must still pass here, because with a minus sign it is the smallest 32-bit value; without
    // one, the test after the loop turns it into 0.
    if (value > std::int64_t{1} << 31) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(value);
}

ImportAnswer answer_atof(EmuSession &session) {
  const auto bits = std::bit_cast<std::uint64_t>(atof_value(text_arg(session, 0)));
  std::uint8_t cell[8];
  // Shifting the bits out puts the low byte first whatever the host's byte order.
  for (int i = 0; i < 8; ++i) cell[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  tcdfs_write_quietly(session, emu_layout::kDoubleCell, cell);
  return ImportAnswer::done();  // the stub loads the cell into ST(0)
}

ImportAnswer answer_atoi(EmuSession &session) {
  return ImportAnswer::of(static_cast<std::uint32_t>(atoi_value(text_arg(session, 0))));
}

ImportAnswer answer_sscanf(EmuSession &session) {
  const std::string input = text_arg(session, 0);
  const std::string format = text_arg(session, 1);
  // The count is passed on as it is, without the -1 that answer_fscanf substitutes at the file's
  // end.
  return ImportAnswer::of(oem_tcdfs_scan(session, input, format).count);
}

ImportAnswer answer_strchr(EmuSession &session) {
  const std::uint32_t text = emu_read_arg(session, 0);
  const std::string bytes = oem_tcdfs_read_cstr(session, text);
  const char wanted = static_cast<char>(byte_arg(session, 1));
  // Searching for the zero byte finds the terminator, which the host copy does not hold: for "abc"
  // at 0x1000 the answer is 0x1003.
  if (wanted == 0) return ImportAnswer::of(text + static_cast<std::uint32_t>(bytes.size()));
  const std::size_t at = bytes.find(wanted);
  return ImportAnswer::of(at == std::string::npos ? 0 : text + static_cast<std::uint32_t>(at));
}

ImportAnswer answer_strstr(EmuSession &session) {
  const std::uint32_t text = emu_read_arg(session, 0);
  // The offset in the host copy is turned back into a guest address. An empty search text is found
  // at 0, which gives the text's own address.
  const std::size_t at = oem_tcdfs_read_cstr(session, text).find(text_arg(session, 1));
  return ImportAnswer::of(at == std::string::npos ? 0 : text + static_cast<std::uint32_t>(at));
}

// Exactly n bytes: the source's first bytes, then zeros. The count is the
// guest's, so the zeros go out a chunk at a time and stop where guest memory
// ends, as the runtime's own copy would.
ImportAnswer answer_strncpy(EmuSession &session) {
  const std::uint32_t destination = emu_read_arg(session, 0);
  const std::uint32_t n = emu_read_arg(session, 2);
  std::string source = text_arg(session, 1);
  // A source of n bytes or more fills the destination and leaves no terminator.
  if (source.size() > n) source.resize(n);
  // The address is kept in 64 bits, so that advancing past 4 GiB cannot wrap round to low guest
  // memory.
  std::uint64_t at = destination;
  if (!source.empty() &&
      uc_mem_write(session.engine(), at, source.data(), source.size()) != UC_ERR_OK)
    return ImportAnswer::of(destination);
  at += source.size();
  static const std::vector<std::uint8_t> zeros(kPadChunk, 0);
  // With n = 10000 and a 3-byte source, 9997 zeros go out as chunks of 4096, 4096 and 1805.
  for (std::uint64_t left = n - source.size(); left > 0;) {
    const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(left, kPadChunk));
    if (uc_mem_write(session.engine(), at, zeros.data(), chunk) != UC_ERR_OK) {
      // The last chunk meets the end of guest memory: pad up to it.
      for (std::size_t i = 0; i < chunk && uc_mem_write(session.engine(), at + i, zeros.data(), 1) == UC_ERR_OK; ++i) {
      }
      break;
    }
    at += chunk;
    left -= chunk;
  }
  return ImportAnswer::of(destination);
}

ImportAnswer answer_stricmp(EmuSession &session) {
  std::string a = text_arg(session, 0), b = text_arg(session, 1);
  for (std::string *text : {&a, &b})
    std::transform(text->begin(), text->end(), text->begin(),
                   [](char c) { return static_cast<char>(lower(static_cast<std::uint8_t>(c))); });
  // std::string compares characters as unsigned bytes, so 0xE9 sorts after "z"; a text that is a
  // prefix of the other sorts first.
  return order(a.compare(b));
}

ImportAnswer answer_isspace(EmuSession &session) {
  const std::uint8_t c = byte_arg(session, 0);
  // The vertical tab, byte 11, answers 0 here, although trimmed removes it.
  return truth(c == 9 || c == 10 || c == 12 || c == 13 || c == 32);
}

ImportAnswer answer_tolower(EmuSession &session) { return ImportAnswer::of(lower(byte_arg(session, 0))); }
ImportAnswer answer_isupper(EmuSession &session) { return truth(is_upper(byte_arg(session, 0))); }

ImportAnswer answer_isalpha(EmuSession &session) {
  const std::uint8_t c = byte_arg(session, 0);
  return truth(is_upper(c) || is_lower(c));
}

ImportAnswer answer_isalnum(EmuSession &session) {
  const std::uint8_t c = byte_arg(session, 0);
  return truth(is_upper(c) || is_lower(c) || is_digit(c));
}

// The library's messages go nowhere: nothing is formatted or written.
ImportAnswer answer_silently(EmuSession &) { return ImportAnswer::of(0); }

using Answer = ImportAnswer (*)(EmuSession &);

const std::unordered_map<std::string_view, Answer> &answers() {
  // The keys are views of string literals, which live as long as the program; a view of a
  // temporary string would dangle.
  static const std::unordered_map<std::string_view, Answer> table = {
      {"atof", &answer_atof},       {"atoi", &answer_atoi},         {"sscanf", &answer_sscanf},
      {"strchr", &answer_strchr},   {"strstr", &answer_strstr},
      {"strncpy", &answer_strncpy}, {"_stricmp", &answer_stricmp},  {"isspace", &answer_isspace},
      {"tolower", &answer_tolower}, {"isupper", &answer_isupper},   {"isalpha", &answer_isalpha},
      {"isalnum", &answer_isalnum}, {"printf", &answer_silently},   {"fprintf", &answer_silently},
      {"sprintf", &answer_silently},
  };
  return table;
}

}  // namespace tcdfs_imports

ImportAnswer tcdfs_own_imports(EmuSession &session, const std::string &name) {
  // Any result other than not_handled is final, including the one answer_fopen gives after a heap
  // failure. A name added to both tables would be answered by the file functions.
  if (const ImportAnswer file = tcdfs_file_imports(session, name); file.kind != ImportAnswer::Kind::not_handled)
    return file;
  const auto found = tcdfs_imports::answers().find(name);
  return found == tcdfs_imports::answers().end() ? ImportAnswer::unknown() : found->second(session);
}

// Joins the shared runtime's names with both tables here; being a set, it lists a name found in
// more than one of them once.
std::set<std::string> tcdfs_import_names() {
  std::set<std::string> names(emu_crt_names().begin(), emu_crt_names().end());
  for (const std::string &name : tcdfs_file_names()) names.insert(name);
  for (const auto &[name, answer] : tcdfs_imports::answers()) names.emplace(name);
  return names;
}

void oem_tcdfs_imports(EmuSession &session, std::uint32_t address) {
  // The handler is built on the first call and reused; the session comes in with each call, so one
  // handler serves them all.
  static const ImportHandler handler = emu_import_handler(kTcdfsWho, &tcdfs_own_imports);
  handler(session, address);
}

}  // namespace korvel
