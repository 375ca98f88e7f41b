#include "emu_crt.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include "failure.h"
#include "host_maths.h"

namespace korvel {
namespace {

// Guest lengths reach 4 GiB; host buffers never grow past this.
constexpr std::uint64_t kCopyChunk = 1 << 20;

std::uint32_t allocate_or_fail(EmuSession &session, std::uint64_t size, bool &failed) {
  try {
    // A size past 32 bits cannot fit below the heap limit: ask for the most
    // the heap could ever give plus one, which fails as exhaustion does.
    const std::uint32_t asked = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(size);
    return emu_heap_alloc(session, asked);
  } catch (const Failure &failure) {
    emu_fail(session, failure.what());
    failed = true;
    return 0;
  }
}

ImportAnswer answer_alloc(EmuSession &session, std::uint64_t size) {
  bool failed = false;
  const std::uint32_t block = allocate_or_fail(session, size, failed);
  return failed ? ImportAnswer::done() : ImportAnswer::of(block);
}

// memset: the whole destination is written or, when it is not wholly
// mapped, none of it.
ImportAnswer answer_memset(EmuSession &session) {
  const std::uint32_t dest = emu_read_arg(session, 0);
  const std::uint8_t fill = static_cast<std::uint8_t>(emu_read_arg(session, 1));
  const std::uint32_t n = emu_read_arg(session, 2);
  if (n == 0 || !emu_range_mapped(session, dest, n)) return ImportAnswer::of(dest);
  if (std::uint8_t *to = session.guest_view().writable(dest, n)) {
    std::memset(to, fill, n);
    return ImportAnswer::of(dest);
  }
  const std::vector<std::uint8_t> chunk(std::min<std::uint64_t>(n, kCopyChunk), fill);
  for (std::uint64_t done = 0; done < n;) {
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), n - done));
    uc_mem_write(session.engine(), dest + done, chunk.data(), piece);
    done += piece;
  }
  return ImportAnswer::of(dest);
}

// memcpy and memmove both copy as memmove does. A source that cannot be
// read wholly counts as zeros; a destination not wholly mapped stays as it
// is. Large copies go in pieces, in the direction that keeps an overlap
// intact.
ImportAnswer answer_memmove(EmuSession &session) {
  const std::uint32_t dest = emu_read_arg(session, 0);
  const std::uint32_t src = emu_read_arg(session, 1);
  const std::uint32_t n = emu_read_arg(session, 2);
  if (n == 0 || !emu_range_mapped(session, dest, n)) return ImportAnswer::of(dest);
  std::uint8_t *const to = session.guest_view().writable(dest, n);
  if (const std::uint8_t *from = session.guest_view().readable(src, n); to != nullptr && from != nullptr) {
    std::memmove(to, from, n);
    return ImportAnswer::of(dest);
  }
  const bool readable = emu_range_mapped(session, src, n);
  std::vector<std::uint8_t> chunk(std::min<std::uint64_t>(n, kCopyChunk), 0);
  const bool backwards = dest > src;
  for (std::uint64_t done = 0; done < n;) {
    const std::uint64_t piece = std::min<std::uint64_t>(chunk.size(), n - done);
    const std::uint64_t offset = backwards ? n - done - piece : done;
    if (readable) uc_mem_read(session.engine(), std::uint64_t{src} + offset, chunk.data(), piece);
    uc_mem_write(session.engine(), std::uint64_t{dest} + offset, chunk.data(), piece);
    done += piece;
  }
  return ImportAnswer::of(dest);
}

// floor, ceil and tan take their double from the stack and leave the
// result in the double cell, which the stub loads into ST(0).
ImportAnswer answer_rounding(EmuSession &session, double (*round)(double)) {
  std::uint32_t esp = 0;
  if (uc_reg_read(session.engine(), UC_X86_REG_ESP, &esp) != UC_ERR_OK) esp = 0;
  const double x = emu_read_f64(session, esp + 4);
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(round(x));
  std::uint8_t cell[8];
  for (int i = 0; i < 8; ++i) cell[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  emu_write_bytes(session, emu_layout::kDoubleCell, cell);
  return ImportAnswer::done();
}

// x truncated toward zero to 64 bits, saturating; NaN gives 0.
std::int64_t truncate_to_i64(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 0x1p63) return std::numeric_limits<std::int64_t>::max();
  if (x < -0x1p63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(x);
}

ImportAnswer answer_ftol(EmuSession &session) {
  const auto value = static_cast<std::uint64_t>(truncate_to_i64(emu_read_st0(session)));
  emu_write_reg(session, UC_X86_REG_EDX, static_cast<std::uint32_t>(value >> 32));
  return ImportAnswer::of(static_cast<std::uint32_t>(value));
}

ImportAnswer answer_pow(EmuSession &session) {
  const double y = emu_read_st(session, 0);
  const double x = emu_read_st(session, 1);
  emu_write_st(session, 1, std::pow(x, y));
  return ImportAnswer::done();
}

ImportAnswer answer_unary(EmuSession &session, double (*f)(double)) {
  emu_write_st(session, 0, f(emu_read_st0(session)));
  return ImportAnswer::done();
}

// realloc from the bump heap: a new block holding the old block's bytes.
// The heap keeps no block sizes, so as many bytes are copied as the new block
// holds or the heap has handed out past the old block's start.
ImportAnswer answer_realloc(EmuSession &session) {
  const std::uint32_t old = emu_read_arg(session, 0);
  const std::uint32_t size = emu_read_arg(session, 1);
  bool failed = false;
  const std::uint32_t block = allocate_or_fail(session, size, failed);
  if (failed) return ImportAnswer::done();
  if (old >= emu_layout::kHeapBase && old < session.heap_top) {
    const std::uint32_t n = std::min(size, block - old);
    emu_write_bytes(session, block, emu_read_bytes(session, old, n));
  }
  return ImportAnswer::of(block);
}

// Texts are compared as unsigned bytes, as the C library does.
ImportAnswer answer_text_compare(EmuSession &session, std::size_t limit) {
  const std::uint32_t first = emu_read_arg(session, 0), second = emu_read_arg(session, 1);
  // In place while both texts lie in host memory of the session's.
  const auto x = session.guest_view().readable_from(first), y = session.guest_view().readable_from(second);
  const std::size_t n = std::min({x.size(), y.size(), limit});
  for (std::size_t i = 0; i < n; ++i) {
    if (x[i] != y[i]) return ImportAnswer::of(static_cast<std::uint32_t>(x[i] < y[i] ? -1 : 1));
    if (x[i] == 0) return ImportAnswer::of(0);
  }
  if (n == limit) return ImportAnswer::of(0);
  const std::string a = emu_read_text(session, first, limit);
  const std::string b = emu_read_text(session, second, limit);
  const int order = a.compare(b);
  return ImportAnswer::of(static_cast<std::uint32_t>(order < 0 ? -1 : order > 0 ? 1 : 0));
}

ImportAnswer answer_memcmp(EmuSession &session) {
  const std::uint32_t n = emu_read_arg(session, 2);
  const std::uint32_t first = emu_read_arg(session, 0), second = emu_read_arg(session, 1);
  const std::uint8_t *in_place[2] = {session.guest_view().readable(first, n), session.guest_view().readable(second, n)};
  if (in_place[0] != nullptr && in_place[1] != nullptr) {
    const int order = std::memcmp(in_place[0], in_place[1], n);
    return ImportAnswer::of(static_cast<std::uint32_t>(order < 0 ? -1 : order > 0 ? 1 : 0));
  }
  const auto a = emu_read_bytes(session, first, n);
  const auto b = emu_read_bytes(session, second, n);
  const auto diff = std::mismatch(a.begin(), a.end(), b.begin());
  if (diff.first == a.end()) return ImportAnswer::of(0);
  return ImportAnswer::of(static_cast<std::uint32_t>(*diff.first < *diff.second ? -1 : 1));
}

ImportAnswer answer_memchr(EmuSession &session) {
  const std::uint32_t start = emu_read_arg(session, 0);
  const auto wanted = static_cast<std::uint8_t>(emu_read_arg(session, 1));
  const std::uint32_t n = emu_read_arg(session, 2);
  if (const std::uint8_t *bytes = session.guest_view().readable(start, n)) {
    const auto *found = static_cast<const std::uint8_t *>(std::memchr(bytes, wanted, n));
    return ImportAnswer::of(found == nullptr ? 0 : start + static_cast<std::uint32_t>(found - bytes));
  }
  for (std::uint64_t done = 0; done < n;) {
    const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyChunk, n - done));
    const auto bytes = emu_read_bytes(session, static_cast<std::uint32_t>(start + done), piece);
    const auto found = std::find(bytes.begin(), bytes.end(), wanted);
    if (found != bytes.end()) return ImportAnswer::of(static_cast<std::uint32_t>(start + done + (found - bytes.begin())));
    done += piece;
  }
  return ImportAnswer::of(0);
}

// The defect engine's line-fill tables are built from tangents (tan_of).
using namespace host_maths;

}  // namespace

namespace {

// The shared answers by name: the one list that both the handler and the
// check of a library's imports read.
const std::unordered_map<std::string, CrtAnswer> &crt_answers() {
  static const std::unordered_map<std::string, CrtAnswer> table = {
      {"malloc", [](EmuSession &s, const std::string &) { return answer_alloc(s, emu_read_arg(s, 0)); }},
      {"??2@YAPAXI@Z", [](EmuSession &s, const std::string &) { return answer_alloc(s, emu_read_arg(s, 0)); }},
      {"calloc",
       [](EmuSession &s, const std::string &) {
         return answer_alloc(s, std::uint64_t{emu_read_arg(s, 0)} * emu_read_arg(s, 1));
       }},
      {"free", [](EmuSession &, const std::string &) { return ImportAnswer::of(0); }},
      {"??3@YAXPAX@Z", [](EmuSession &, const std::string &) { return ImportAnswer::of(0); }},
      {"memset", [](EmuSession &s, const std::string &) { return answer_memset(s); }},
      {"memcpy", [](EmuSession &s, const std::string &) { return answer_memmove(s); }},
      {"memmove", [](EmuSession &s, const std::string &) { return answer_memmove(s); }},
      {"realloc", [](EmuSession &s, const std::string &) { return answer_realloc(s); }},
      {"memcmp", [](EmuSession &s, const std::string &) { return answer_memcmp(s); }},
      {"memchr", [](EmuSession &s, const std::string &) { return answer_memchr(s); }},
      {"strlen",
       [](EmuSession &s, const std::string &) {
         return ImportAnswer::of(static_cast<std::uint32_t>(emu_read_text(s, emu_read_arg(s, 0)).size()));
       }},
      {"strcmp", [](EmuSession &s, const std::string &) { return answer_text_compare(s, std::size_t{1} << 20); }},
      {"strncmp", [](EmuSession &s, const std::string &) { return answer_text_compare(s, emu_read_arg(s, 2)); }},
      {"floor", [](EmuSession &s, const std::string &) { return answer_rounding(s, floor_of); }},
      {"ceil", [](EmuSession &s, const std::string &) { return answer_rounding(s, ceil_of); }},
      {"tan", [](EmuSession &s, const std::string &) { return answer_rounding(s, tan_of); }},
      {"_ftol", [](EmuSession &s, const std::string &) { return answer_ftol(s); }},
      {"_CIpow", [](EmuSession &s, const std::string &) { return answer_pow(s); }},
      {"_CIacos", [](EmuSession &s, const std::string &) { return answer_unary(s, acos_of); }},
      {"_CIasin", [](EmuSession &s, const std::string &) { return answer_unary(s, asin_of); }},
      {"_CItanh", [](EmuSession &s, const std::string &) { return answer_unary(s, tanh_of); }},
      {"_setjmp3", [](EmuSession &, const std::string &) { return ImportAnswer::of(0); }},
      {"longjmp",
       [](EmuSession &s, const std::string &who) {
         emu_fail(s, who + " took its longjmp error path");
         return ImportAnswer::done();
       }},
  };
  return table;
}

}  // namespace

ImportAnswer emu_crt_imports(EmuSession &session, const std::string &name, const std::string &who) {
  const CrtAnswer answer = emu_crt_answer(name);
  return answer == nullptr ? ImportAnswer::unknown() : answer(session, who);
}

CrtAnswer emu_crt_answer(const std::string &name) {
  const auto found = crt_answers().find(name);
  return found == crt_answers().end() ? nullptr : found->second;
}

const std::vector<std::string> &emu_crt_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto &[name, answer] : crt_answers()) all.push_back(name);
    return all;
  }();
  return names;
}

void emu_apply_answer(EmuSession &session, const ImportAnswer &answer, const std::string &who,
                      const std::string &name) {
  switch (answer.kind) {
    case ImportAnswer::Kind::value:
      emu_write_reg(session, UC_X86_REG_EAX, answer.value);
      break;
    case ImportAnswer::Kind::answered:
      break;
    case ImportAnswer::Kind::not_handled:
      emu_fail(session, who + " called an unhandled import: " + name);
      break;
  }
}

ImportHandler emu_import_handler(std::string who, ImportAnswerer own) {
  return [who = std::move(who), own = std::move(own)](EmuSession &session, std::uint32_t address) {
    const auto stub = session.stubs.find(address);
    if (stub == session.stubs.end()) return;
    const std::string &name = stub->second;
    ImportAnswer answer = emu_crt_imports(session, name, who);
    if (answer.kind == ImportAnswer::Kind::not_handled && own) answer = own(session, name);
    emu_apply_answer(session, answer, who, name);
  };
}

}  // namespace korvel
