#include "flesh_strings.h"

#include <algorithm>
#include <string_view>

namespace korvel {
namespace flesh_strings {

constexpr std::uint32_t kNpos = 0xFFFFFFFFu;
constexpr const char *kNarrowString = "basic_string@DU?$char_traits@D@std@@";

bool starts(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool ends(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::uint32_t reg(EmuSession &session, int r) {
  std::uint32_t value = 0;
  if (uc_reg_read(session.engine(), r, &value) != UC_ERR_OK) return 0;
  return value;
}

void write_reg_unchecked(EmuSession &session, int r, std::uint32_t value) {
  (void)uc_reg_write(session.engine(), r, &value);
}

std::uint32_t order(int comparison) { return static_cast<std::uint32_t>(comparison < 0 ? -1 : comparison > 0 ? 1 : 0); }

// Byte-wise over the shorter length, then the shorter is less.
int compare_bytes(const std::string &a, const std::string &b) { return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0; }

struct Needle {
  std::string bytes;
  std::uint32_t argument_bytes;
};

// The search members' needle, by how the name ends.
Needle needle_of(EmuSession &session, std::string_view name) {
  if (ends(name, "PBDII@Z"))
    return {[&] {
              const auto raw = emu_read_bytes(session, emu_read_arg(session, 0),
                                              std::min<std::size_t>(emu_read_arg(session, 2), kGuestStringLimit));
              return std::string(raw.begin(), raw.end());
            }(),
            12};
  if (ends(name, "PBDI@Z")) return {emu_read_cstr(session, emu_read_arg(session, 0)), 8};
  return {std::string(1, static_cast<char>(emu_read_arg(session, 0))), 8};
}

std::uint32_t find_forward(const std::string &s, const std::string &n, std::uint32_t pos) {
  if (s.size() < n.size() || pos > s.size() - n.size()) return kNpos;
  for (std::size_t p = pos; p + n.size() <= s.size(); ++p)
    if (s.compare(p, n.size(), n) == 0) return static_cast<std::uint32_t>(p);
  return kNpos;
}

std::uint32_t find_backward(const std::string &s, const std::string &n, std::uint32_t pos) {
  if (s.size() < n.size()) return kNpos;
  for (std::size_t p = std::min<std::size_t>(pos, s.size() - n.size()) + 1; p-- > 0;)
    if (s.compare(p, n.size(), n) == 0) return static_cast<std::uint32_t>(p);
  return kNpos;
}

std::uint32_t first_of(const std::string &s, const std::string &n, std::uint32_t pos, bool wanted) {
  for (std::size_t i = pos; i < s.size(); ++i)
    if ((n.find(s[i]) != std::string::npos) == wanted) return static_cast<std::uint32_t>(i);
  return kNpos;
}

std::uint32_t last_of(const std::string &s, const std::string &n, std::uint32_t pos) {
  if (s.empty()) return kNpos;
  for (std::size_t i = std::min<std::size_t>(pos, s.size() - 1) + 1; i-- > 0;)
    if (n.find(s[i]) != std::string::npos) return static_cast<std::uint32_t>(i);
  return kNpos;
}

// s[p, min(p + count, size)) with p = min(start, size).
std::string part(const std::string &s, std::uint32_t start, std::uint32_t count) {
  const std::size_t p = std::min<std::size_t>(start, s.size());
  return s.substr(p, std::min<std::size_t>(count, s.size() - p));
}

bool search_member(EmuSession &session, std::string_view name, std::uint32_t self) {
  if (!starts(name, "?find") && !starts(name, "?rfind")) return false;
  const std::string s = gstr_read(session, self);
  const Needle needle = needle_of(session, name);
  const std::uint32_t pos = emu_read_arg(session, 1);
  std::uint32_t index;
  if (starts(name, "?find_first_of@"))
    index = first_of(s, needle.bytes, pos, true);
  else if (starts(name, "?find_first_not_of@"))
    index = first_of(s, needle.bytes, pos, false);
  else if (starts(name, "?find_last_of@"))
    index = last_of(s, needle.bytes, pos);
  else if (starts(name, "?rfind"))
    index = find_backward(s, needle.bytes, pos);
  else
    index = find_forward(s, needle.bytes, pos);
  emu_return(session, index, needle.argument_bytes);
  return true;
}

// The free comparison operators: their operands' kinds follow from the name.
bool comparison(EmuSession &session, std::string_view name) {
  const bool equal = starts(name, "??$?8"), unequal = starts(name, "??$?9"), less = starts(name, "??$?M");
  if (!equal && !unequal && !less) return false;
  const bool text_left = name.find("YA_NPBD") != std::string_view::npos;
  const bool text_right = ends(name, "@0@PBD@Z");
  const std::uint32_t a = emu_read_arg(session, 0), b = emu_read_arg(session, 1);
  const std::string left = text_left ? emu_read_cstr(session, a) : gstr_read(session, a);
  const std::string right = text_right ? emu_read_cstr(session, b) : gstr_read(session, b);
  bool result = less ? compare_bytes(left, right) < 0 : left == right;
  if (unequal) result = !result;
  emu_return(session, result ? 1 : 0, 0);
  return true;
}

// Constructors, assignment and appending: the new contents of `self`, or
// nothing when the name is none of them.
bool building_member(EmuSession &session, std::string_view name, std::string_view last, std::uint32_t self) {
  const auto arg = [&](std::uint32_t k) { return emu_read_arg(session, k); };
  const auto repeated = [&](std::uint32_t count, std::uint32_t ch) {
    return std::string(std::min<std::size_t>(count, kGuestStringLimit), static_cast<char>(ch));
  };
  std::string value;
  std::uint32_t bytes;
  if (starts(name, "??0")) {
    if (last == "QAE@XZ") {
      value.clear();
      bytes = 0;
    } else if (last == "QAE@PBD@Z") {
      value = emu_read_cstr(session, arg(0));
      bytes = 4;
    } else if (last == "QAE@PBDI@Z") {
      const auto raw = emu_read_bytes(session, arg(0), std::min<std::size_t>(arg(1), kGuestStringLimit));
      value.assign(raw.begin(), raw.end());
      bytes = 8;
    } else if (last == "QAE@ID@Z") {
      value = repeated(arg(0), arg(1));
      bytes = 8;
    } else if (last == "QAE@ABV01@@Z") {
      value = gstr_read(session, arg(0));
      bytes = 4;
    } else {
      return false;
    }
  } else if ((starts(name, "??4") || starts(name, "?assign@")) && ends(name, "@PBD@Z")) {
    value = emu_read_cstr(session, arg(0));
    bytes = 4;
  } else if (starts(name, "??4") && ends(name, "@ABV01@@Z")) {
    value = gstr_read(session, arg(0));
    bytes = 4;
  } else if (starts(name, "?assign@") && ends(name, "@ABV12@II@Z")) {
    value = part(gstr_read(session, arg(0)), arg(1), arg(2));
    bytes = 12;
  } else if (starts(name, "??Y")) {
    value = gstr_read(session, self);
    if (ends(name, "@PBD@Z"))
      value += emu_read_cstr(session, arg(0));
    else if (ends(name, "@ABV01@@Z"))
      value += gstr_read(session, arg(0));
    else
      value += static_cast<char>(arg(0));
    bytes = 4;
  } else if (starts(name, "?append@") && ends(name, "@ID@Z")) {
    value = gstr_read(session, self) + repeated(arg(0), arg(1));
    bytes = 8;
  } else {
    return false;
  }
  gstr_write(session, self, value);
  emu_return(session, self, bytes);
  return true;
}

}  // namespace flesh_strings

using namespace flesh_strings;

std::string gstr_read(EmuSession &session, std::uint32_t object) {
  const std::uint32_t size = emu_read_u32(session, object + 20);
  const std::uint32_t capacity = emu_read_u32(session, object + 24);
  const std::uint32_t data = capacity <= 15 ? object + 4 : emu_read_u32(session, object + 4);
  const auto raw = emu_read_bytes(session, data, std::min<std::size_t>(size, kGuestStringLimit));
  return std::string(raw.begin(), raw.end());
}

void gstr_write(EmuSession &session, std::uint32_t object, const std::string &bytes) {
  const auto n = static_cast<std::uint32_t>(bytes.size());
  const std::uint32_t capacity = std::max<std::uint32_t>(n, 16);
  std::vector<std::uint8_t> block(bytes.begin(), bytes.end());
  block.push_back(0);
  const std::uint32_t address = emu_heap_alloc(session, capacity + 1, block);
  emu_write_u32(session, object + 4, address);
  emu_write_u32(session, object + 20, n);
  emu_write_u32(session, object + 24, capacity);
}

std::uint32_t gstr_data(EmuSession &session, std::uint32_t object) {
  return emu_read_u32(session, object + 24) < 16 ? object + 4 : emu_read_u32(session, object + 4);
}

std::string emu_read_cstr(EmuSession &session, std::uint32_t address) {
  return emu_read_text(session, address, kGuestStringLimit);
}

void emu_return(EmuSession &session, std::uint32_t value, std::uint32_t argument_bytes) {
  const std::uint32_t esp = reg(session, UC_X86_REG_ESP);
  const std::uint32_t back = emu_read_u32(session, esp);
  write_reg_unchecked(session, UC_X86_REG_EAX, value);
  write_reg_unchecked(session, UC_X86_REG_ESP, esp + 4 + argument_bytes);
  write_reg_unchecked(session, UC_X86_REG_EIP, back);
}

bool flesh_string_answer(EmuSession &session, const std::string &name) {
  if (name.find(kNarrowString) == std::string::npos || name.find("stringstream") != std::string::npos) return false;
  const std::string_view last = std::string_view(name).substr(name.rfind("@std@@") + 6);
  const std::uint32_t self = reg(session, UC_X86_REG_ECX);
  if (comparison(session, name) || search_member(session, name, self) || building_member(session, name, last, self))
    return true;
  const auto arg = [&](std::uint32_t k) { return emu_read_arg(session, k); };
  if (starts(name, "??1")) {
    emu_return(session, 0, 0);
  } else if (starts(name, "?erase@")) {
    std::string s = gstr_read(session, self);
    const std::size_t p = std::min<std::size_t>(arg(0), s.size());
    s.erase(p, std::min<std::size_t>(arg(1), s.size() - p));
    gstr_write(session, self, s);
    emu_return(session, self, 8);
  } else if (starts(name, "?resize@")) {
    std::string s = gstr_read(session, self);
    s.resize(std::min<std::size_t>(arg(0), kGuestStringLimit), '\0');
    gstr_write(session, self, s);
    emu_return(session, 0, 4);
  } else if (starts(name, "?substr@")) {
    const std::uint32_t result = arg(0);
    gstr_write(session, result, part(gstr_read(session, self), arg(1), arg(2)));
    emu_return(session, result, 12);
  } else if (starts(name, "?max_size@")) {
    emu_return(session, 0x7FFFFFFEu, 0);
  } else if (starts(name, "?c_str@")) {
    emu_return(session, gstr_data(session, self), 0);
  } else if (starts(name, "?size@")) {
    emu_return(session, emu_read_u32(session, self + 20), 0);
  } else if (starts(name, "?compare@") && last == "QBEHABV12@@Z") {
    emu_return(session, order(compare_bytes(gstr_read(session, self), gstr_read(session, arg(0)))), 4);
  } else if (starts(name, "??A")) {
    emu_return(session, gstr_data(session, self) + arg(0), 4);
  } else {
    return false;
  }
  return true;
}

}  // namespace korvel
