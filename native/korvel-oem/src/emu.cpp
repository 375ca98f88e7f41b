#include "emu.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

#include "emu_image_memory.h"
#include "emu_region_memory.h"
#include "failure.h"
#include "hex_text.h"
#include "unicorn_page_locks.h"
#include "x87_float.h"

namespace korvel {
namespace {

using namespace emu_layout;

constexpr std::uint64_t kPage = 4096;
// Heap blocks are zero-filled through one reused buffer of this size.
constexpr std::size_t kZeroChunk = 1 << 16;

std::array<std::uint8_t, 4> le32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

std::uint32_t read_le32(const std::uint8_t *b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// The stub bytes of one import in the cdecl form.
std::vector<std::uint8_t> cdecl_stub(const std::string &name, bool double_result, bool extended_result) {
  if (name == "_ftol" || name == "_CIpow") return {0xDD, 0xD8, 0xC3};  // fstp st(0); ret
  if (extended_result) {
    const auto cell = le32(kDoubleCell);
    return {0xDB, 0x2D, cell[0], cell[1], cell[2], cell[3], 0xC3};  // fld tword [cell]; ret
  }
  if (double_result || name == "floor" || name == "ceil" || name == "atof" || name == "tan") {
    const auto cell = le32(kDoubleCell);
    return {0xDD, 0x05, cell[0], cell[1], cell[2], cell[3], 0xC3};  // fld qword [cell]; ret
  }
  return {0xC3};  // ret
}

std::vector<std::uint8_t> stdcall_stub(std::uint32_t argument_words) {
  const std::uint64_t bytes = std::uint64_t{argument_words} * 4;
  KORVEL_CHECK(bytes <= 0xFFFF);
  return {0xC2, static_cast<std::uint8_t>(bytes), static_cast<std::uint8_t>(bytes >> 8)};  // ret n
}

void write_or_fail(EmuSession &session, std::uint64_t address, const void *bytes, std::size_t n) {
  unicorn_check(emu_write_from(session, address, bytes, n));
}

}  // namespace

// ---- unicorn error codes ----

std::string unicorn_code_name(int code) {
  // Codes 0 to 22 in the order of unicorn's error enumeration. Older builds
  // stop at EXCEPTION; the table keeps OVERFLOW for newer ones.
  static constexpr const char *kNames[] = {
      "OK",        "NOMEM",       "ARCH",           "HANDLE",         "MODE",           "VERSION",
      "READ_UNMAPPED", "WRITE_UNMAPPED", "FETCH_UNMAPPED", "HOOK",    "INSN_INVALID",   "MAP",
      "WRITE_PROT", "READ_PROT",  "FETCH_PROT",     "ARG",            "READ_UNALIGNED", "WRITE_UNALIGNED",
      "FETCH_UNALIGNED", "HOOK_EXIST", "RESOURCE",  "EXCEPTION",      "OVERFLOW"};
  if (code >= 0 && code < static_cast<int>(std::size(kNames))) return kNames[code];
  return std::to_string(code);
}

void unicorn_check(uc_err code) {
  if (code != UC_ERR_OK) throw Failure("unicorn: " + unicorn_code_name(code));
}

// ---- sessions ----

// One thread per session that waits for the deadline of the call in
// progress and stops the engine when it passes. Unicorn's own timeout starts
// and joins a thread for every call, which costs more than a short call; this
// one is started once and only woken.
class EmuWatchdog {
 public:
  explicit EmuWatchdog(uc_engine *engine) : engine_(engine), thread_([this] { watch(); }) {}
  ~EmuWatchdog() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  EmuWatchdog(const EmuWatchdog &) = delete;
  EmuWatchdog &operator=(const EmuWatchdog &) = delete;

  void arm(std::chrono::steady_clock::time_point deadline) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      deadline_ = deadline;
      armed_ = true;
      fired_ = false;
    }
    wake_.notify_all();
  }
  // Whether the watchdog stopped the engine since it was armed.
  bool disarm() {
    const std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
    return fired_;
  }

 private:
  void watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
      if (!armed_) {
        wake_.wait(lock);
      } else if (std::chrono::steady_clock::now() >= deadline_) {
        fired_ = true;
        armed_ = false;
        uc_emu_stop(engine_);
      } else {
        wake_.wait_until(lock, deadline_);
      }
    }
  }

  uc_engine *engine_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::chrono::steady_clock::time_point deadline_;
  bool armed_ = false, fired_ = false, quit_ = false;
  std::thread thread_;  // last: it starts once the fields above exist
};

EmuSession::EmuSession(std::unique_ptr<EmuSessionData> data, ImportHandler handler)
    : data_(std::move(data)), handler_(std::move(handler)) {}

EmuSession::~EmuSession() {
  watchdog_.reset();
  if (engine_ != nullptr) uc_close(engine_);
}

void emu_on_code(uc_engine *, std::uint64_t address, std::uint32_t, void *user) {
  auto &session = *static_cast<EmuSession *>(user);
  // Nothing may unwind through the engine's own frames: a failure becomes the
  // pending error, anything else is kept for `emu_call` to throw again.
  try {
    if (session.handler_) session.handler_(session, static_cast<std::uint32_t>(address));
  } catch (const Failure &failure) {
    emu_fail(session, failure.what());
  } catch (...) {
    session.pending_exception_ = std::current_exception();
    uc_emu_stop(session.engine_);
  }
}

std::unique_ptr<EmuSession> emu_open(std::unique_ptr<EmuSessionData> data, ImportHandler handler) {
  // The program's lock routines stand in for the engine's (linked with it).
  (void)unicorn_page_locks_skipped();
  std::unique_ptr<EmuSession> session(new EmuSession(std::move(data), std::move(handler)));
  unicorn_check(uc_open(UC_ARCH_X86, UC_MODE_32, &session->engine_));
  return session;
}

void emu_map_host_region(EmuSession &session, std::uint64_t address, std::uint64_t size, bool stores_straight) {
  // What is not whole pages gets the engine's own answer (an error).
  if (size == 0 || size % kPage != 0 || address % kPage != 0 || size > std::numeric_limits<std::size_t>::max())
    return unicorn_check(uc_mem_map(session.engine(), address, size, UC_PROT_ALL));
  auto memory = std::make_unique<EmuRegionMemory>(static_cast<std::size_t>(size));
  unicorn_check(uc_mem_map_ptr(session.engine(), address, size, UC_PROT_ALL, memory->data()));
  session.guest_view_.add(address, size, memory->data(), stores_straight);
  session.region_memory_.push_back(std::move(memory));
}

void emu_map_region(EmuSession &session, std::uint64_t address, std::uint64_t size) {
  emu_map_host_region(session, address, size, false);
}

void emu_map_data_region(EmuSession &session, std::uint64_t address, std::uint64_t size) {
  emu_map_host_region(session, address, size, true);
}

void emu_map_image(EmuSession &session, const PeImage &image) {
  const std::uint64_t length = (std::uint64_t{image.size_of_image} + kPage - 1) / kPage * kPage;
  // The engine's own answer to an empty region.
  if (length == 0) return emu_map_region(session, image.image_base, length);
  auto memory = std::make_unique<EmuImageMemory>(image, static_cast<std::size_t>(length));
  unicorn_check(uc_mem_map_ptr(session.engine(), image.image_base, length, UC_PROT_ALL, memory->data()));
  session.guest_view_.add(image.image_base, length, memory->data(), false);
  // What lies beyond the image goes wherever the engine has memory for it,
  // or fails as the engine fails it.
  for (const EmuImagePiece &piece : emu_image_pieces(image))
    if (!memory->holds(piece))
      write_or_fail(session, std::uint64_t{image.image_base} + piece.offset, piece.bytes.data(), piece.bytes.size());
  session.image_memory_.push_back(std::move(memory));
}

void emu_add_import_hook(EmuSession &session, std::uint32_t begin, std::uint32_t end) {
  unicorn_check(uc_hook_add(session.engine_, &session.hook_, UC_HOOK_CODE, reinterpret_cast<void *>(&emu_on_code),
                            &session, std::uint64_t{begin}, std::uint64_t{end}));
}

StubTable emu_write_import_stubs(EmuSession &session, const std::vector<PeImport> &imports,
                                 std::uint32_t first_slot, const StubForm &form) {
  if (imports.size() > kPeMaxImports)
    throw Failure(std::to_string(imports.size()) + " imports do not fit in the stub area");
  StubTable table;
  std::uint32_t slot = first_slot;
  for (const PeImport &import : imports) {
    const auto address = le32(slot);
    write_or_fail(session, import.iat_address, address.data(), address.size());
    const std::uint32_t words = form.argument_words ? form.argument_words(import.name) : 0;
    const bool cdecl = form.kind == StubForm::Kind::cdecl_form || (form.kind == StubForm::Kind::mixed_form && words == 0);
    const std::vector<std::uint8_t> stub = cdecl ? cdecl_stub(import.name, form.double_result && form.double_result(import.name),
                                                              form.extended_result && form.extended_result(import.name))
                                                     : stdcall_stub(words);
    write_or_fail(session, slot, stub.data(), stub.size());
    table[slot] = import.name;
    slot += kStubSlot;
  }
  return table;
}

std::unique_ptr<EmuSession> emu_context_new(const std::filesystem::path &library,
                                            std::unique_ptr<EmuSessionData> data, ImportHandler handler,
                                            const StubForm &form) {
  auto image = std::make_shared<const PeImage>(pe_load_dll(library));
  std::unique_ptr<EmuSession> session = emu_open(std::move(data), std::move(handler));
  session->library_ = library;
  session->image_ = image;

  emu_map_image(*session, *image);
  emu_map_data_region(*session, kStackBase, kStackSize);
  emu_map_data_region(*session, kHeapBase, kHeapSize);
  emu_map_region(*session, kStubBase, kStubAreaSize);
  session->stubs = emu_write_import_stubs(*session, image->imports, kStubBase, form);
  session->heap_top = kHeapBase;
  const std::uint8_t hlt = 0xF4;
  write_or_fail(*session, kReturnTrap, &hlt, 1);
  emu_add_import_hook(*session, kStubBase, kStubBase + (kStubAreaSize - 1));
  return session;
}

double emu_call_limit_from_environment() {
  const char *text = std::getenv("KORVEL_EMU_TIMEOUT");
  if (text == nullptr || *text == '\0') return kEmuDefaultCallLimitSeconds;
  char *end = nullptr;
  const double seconds = std::strtod(text, &end);
  // Beyond a year the microseconds would leave the engine's counter.
  if (*end != '\0' || !std::isfinite(seconds) || seconds <= 0 || seconds > 3.0e7) return kEmuDefaultCallLimitSeconds;
  return seconds;
}

namespace {

// The export's name when the entry is one, else its address.
std::string entry_name(const std::optional<std::map<std::string, std::uint32_t>> &exports, std::uint32_t entry) {
  if (exports)
    for (const auto &[name, address] : *exports)
      if (address == entry) return name;
  return "routine at " + hex_text(entry);
}

std::string seconds_text(double seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

}  // namespace

std::uint32_t emu_call(EmuSession &session, std::uint32_t entry, std::span<const std::uint32_t> words,
                       std::uint32_t stack_top, std::uint32_t trap) {
  std::vector<std::uint8_t> frame;
  frame.reserve(4 * (words.size() + 1));
  const auto push = [&frame](std::uint32_t word) {
    const auto bytes = le32(word);
    frame.insert(frame.end(), bytes.begin(), bytes.end());
  };
  push(trap);
  for (std::uint32_t word : words) push(word);
  const std::uint32_t esp = stack_top - kFrameGap - 4 - 4 * static_cast<std::uint32_t>(words.size());
  write_or_fail(session, esp, frame.data(), frame.size());
  emu_write_reg(session, UC_X86_REG_ESP, esp);

  const double limit = session.call_limit_seconds;
  const bool limited = limit > 0 && session.call_depth_ == 0;
  if (limited) {
    if (!session.watchdog_) session.watchdog_ = std::make_unique<EmuWatchdog>(session.engine_);
    session.watchdog_->arm(std::chrono::steady_clock::now() +
                           std::chrono::microseconds(static_cast<std::int64_t>(std::ceil(limit * 1e6))));
  }
  ++session.call_depth_;
  const uc_err status = uc_emu_start(session.engine_, entry, trap, 0, 0);
  --session.call_depth_;
  const bool stopped = limited && session.watchdog_->disarm();

  if (session.pending_exception_) std::rethrow_exception(std::exchange(session.pending_exception_, nullptr));
  if (session.pending_error) throw Failure(*std::exchange(session.pending_error, std::nullopt));
  if (status != UC_ERR_OK) {
    std::uint32_t eip = 0;
    if (uc_reg_read(session.engine_, UC_X86_REG_EIP, &eip) != UC_ERR_OK) eip = 0;
    throw Failure("emulation fault at " + hex_text(eip) + ": " + unicorn_code_name(status));
  }
  // A stop that came as the routine returned is no timeout: the trap decides.
  if (stopped && emu_read_reg(session, UC_X86_REG_EIP) != trap)
    throw Failure("emulated " + entry_name(session.exports_, entry) + " ran past its limit of " +
                  seconds_text(limit) + " s (KORVEL_EMU_TIMEOUT)");
  return emu_read_reg(session, UC_X86_REG_EAX);
}

std::uint32_t emu_export_address(EmuSession &session, const std::string &name) {
  if (!session.exports_) {
    if (!session.image_) throw Failure("the emulated session has no library");
    try {
      session.exports_ = pe_exports(*session.image_);
    } catch (const Failure &failure) {
      throw Failure(session.library_.string() + ": " + failure.what());
    }
  }
  const auto found = session.exports_->find(name);
  if (found == session.exports_->end())
    throw Failure(session.library_.string() + ": no export named " + name);
  return found->second;
}

// ---- heap ----

std::uint32_t emu_heap_alloc(EmuSession &session, std::uint32_t size, std::span<const std::uint8_t> initial) {
  const std::uint64_t a = (std::uint64_t{session.heap_top} + 15) / 16 * 16;
  const std::uint64_t n = std::max<std::uint32_t>(size, 1);
  const std::uint64_t end = a + n;
  // The top is kept at most 0xFFFFFFFF, never wrapped: an exhausted heap
  // must stay exhausted for every later request.
  session.heap_top = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, 0xFFFFFFFFu));
  if (end > kHeapLimit) throw Failure("emulated heap exhausted");
  KORVEL_CHECK(initial.size() <= n);

  if (!initial.empty()) {
    write_or_fail(session, a, initial.data(), initial.size());
  } else if (std::uint8_t *host = session.guest_view().writable(a, n)) {
    std::memset(host, 0, static_cast<std::size_t>(n));
  } else {
    static const std::vector<std::uint8_t> zeros(kZeroChunk, 0);
    for (std::uint64_t done = 0; done < n;) {
      const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(kZeroChunk, n - done));
      write_or_fail(session, a + done, zeros.data(), piece);
      done += piece;
    }
  }
  return static_cast<std::uint32_t>(a);
}

// ---- registers and memory ----

std::uint32_t emu_read_reg(EmuSession &session, int reg) {
  std::uint32_t value = 0;
  unicorn_check(uc_reg_read(session.engine(), reg, &value));
  return value;
}

void emu_write_reg(EmuSession &session, int reg, std::uint32_t value) {
  unicorn_check(uc_reg_write(session.engine(), reg, &value));
}

std::uint32_t emu_read_arg(EmuSession &session, std::uint32_t k) {
  std::uint32_t esp = 0;
  if (uc_reg_read(session.engine(), UC_X86_REG_ESP, &esp) != UC_ERR_OK) esp = 0;
  return emu_read_u32(session, esp + 4 + 4 * k);
}

bool emu_read_into(EmuSession &session, std::uint64_t address, void *into, std::size_t n) {
  if (n == 0) return true;
  if (const std::uint8_t *host = session.guest_view().readable(address, n)) {
    std::memcpy(into, host, n);
    return true;
  }
  return uc_mem_read(session.engine(), address, into, n) == UC_ERR_OK;
}

uc_err emu_write_from(EmuSession &session, std::uint64_t address, const void *from, std::size_t n) {
  if (std::uint8_t *host = n == 0 ? nullptr : session.guest_view().writable(address, n)) {
    std::memmove(host, from, n);
    return UC_ERR_OK;
  }
  return uc_mem_write(session.engine(), address, from, n);
}

std::vector<std::uint8_t> emu_read_bytes(EmuSession &session, std::uint32_t address, std::size_t n) {
  std::vector<std::uint8_t> bytes(n, 0);
  if (!emu_read_into(session, address, bytes.data(), n)) std::fill(bytes.begin(), bytes.end(), 0);
  return bytes;
}

void emu_write_bytes(EmuSession &session, std::uint32_t address, std::span<const std::uint8_t> bytes) {
  if (!bytes.empty()) write_or_fail(session, address, bytes.data(), bytes.size());
}

void emu_write_u32(EmuSession &session, std::uint32_t address, std::uint32_t value) {
  const auto bytes = le32(value);
  write_or_fail(session, address, bytes.data(), bytes.size());
}

std::vector<std::uint16_t> emu_read_u16s(EmuSession &session, std::uint32_t address, std::size_t n) {
  const std::vector<std::uint8_t> bytes = emu_read_bytes(session, address, 2 * n);
  std::vector<std::uint16_t> values(n);
  for (std::size_t i = 0; i < n; ++i)
    values[i] = static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return values;
}

std::string emu_read_text(EmuSession &session, std::uint32_t address, std::size_t limit) {
  std::string text;
  std::uint64_t at = address;
  // As far as the area that holds it goes, the text is read in place.
  if (const auto run = session.guest_view().readable_from(at); !run.empty()) {
    const std::size_t n = std::min(run.size(), limit);
    const auto *end = static_cast<const std::uint8_t *>(std::memchr(run.data(), 0, n));
    text.assign(reinterpret_cast<const char *>(run.data()), end != nullptr ? end - run.data() : n);
    if (end != nullptr || n == limit) return text;
    at += n;
  }
  std::uint8_t chunk[64];
  for (; text.size() < limit; at += sizeof chunk) {
    std::size_t n = sizeof chunk;
    // Near the end of a mapped area read byte by byte.
    if (!emu_read_into(session, at, chunk, n)) {
      for (n = 0; n < sizeof chunk && emu_read_into(session, at + n, chunk + n, 1); ++n) {
      }
    }
    for (std::size_t i = 0; i < n && text.size() < limit; ++i) {
      if (chunk[i] == 0) return text;
      text.push_back(static_cast<char>(chunk[i]));
    }
    if (n < sizeof chunk) break;
  }
  return text;
}

std::uint32_t emu_read_u32(EmuSession &session, std::uint32_t address) {
  std::uint8_t bytes[4] = {0, 0, 0, 0};
  if (!emu_read_into(session, address, bytes, 4)) return 0;
  return read_le32(bytes);
}

double emu_read_f64(EmuSession &session, std::uint32_t address) {
  const std::vector<std::uint8_t> bytes = emu_read_bytes(session, address, 8);
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= std::uint64_t{bytes[i]} << (8 * i);
  return std::bit_cast<double>(bits);
}

bool emu_range_mapped(EmuSession &session, std::uint64_t address, std::uint64_t n) {
  if (n == 0 || session.guest_view().readable(address, n) != nullptr) return true;
  uc_mem_region *regions = nullptr;
  std::uint32_t count = 0;
  if (uc_mem_regions(session.engine(), &regions, &count) != UC_ERR_OK) return false;
  std::vector<uc_mem_region> sorted(regions, regions + count);
  uc_free(regions);
  std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.begin < b.begin; });
  // Walk the regions in order, extending the covered prefix of the range.
  std::uint64_t next = address;
  const std::uint64_t last = address + n - 1;
  for (const uc_mem_region &r : sorted) {
    if (r.begin > next) continue;
    if (r.end >= next) next = r.end + 1;
    if (next > last) return true;
  }
  return false;
}

double emu_read_st(EmuSession &session, int i) {
  KORVEL_CHECK(i == 0 || i == 1);
  X87Bytes bytes{};
  if (uc_reg_read(session.engine(), UC_X86_REG_ST0 + i, bytes.data()) != UC_ERR_OK)
    return std::numeric_limits<double>::quiet_NaN();
  return x87_to_double(bytes);
}

void emu_write_st(EmuSession &session, int i, double value) {
  KORVEL_CHECK(i == 0 || i == 1);
  X87Bytes bytes = x87_from_double(value);
  unicorn_check(uc_reg_write(session.engine(), UC_X86_REG_ST0 + i, bytes.data()));
}

// ---- failures ----

void emu_fail(EmuSession &session, const std::string &message) {
  session.pending_error = message;
  uc_emu_stop(session.engine());
}

void emu_check_status(const std::string &routine, std::uint32_t value) {
  if (value != 0) throw Failure(routine + " failed, return code " + hex_text(value));
}

// ---- thread block ----

namespace {

std::array<std::uint8_t, 8> le64(std::uint64_t v) {
  std::array<std::uint8_t, 8> b{};
  for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
  return b;
}

// A flat descriptor with a base address spliced into bits 16-39 and 56-63.
std::uint64_t with_base(std::uint64_t descriptor, std::uint32_t base) {
  return descriptor | (std::uint64_t{base} & 0xFFFFFF) << 16 | (std::uint64_t{base} >> 24) << 56;
}

}  // namespace

std::uint32_t emu_install_teb(EmuSession &session) {
  const std::uint32_t teb = emu_heap_alloc(session, 4096);
  emu_write_bytes(session, teb + 0x00, le32(0xFFFFFFFFu));
  emu_write_bytes(session, teb + 0x18, le32(teb));

  const std::uint32_t gdt = emu_heap_alloc(session, 256);
  const std::pair<int, std::uint64_t> descriptors[] = {
      {1, 0x00CFFB000000FFFFull},                // flat code, ring 3
      {2, 0x00CFF3000000FFFFull},                // flat data, ring 3
      {3, 0x00CF93000000FFFFull},                // flat data, ring 0 (for SS)
      {4, with_base(0x00CFF3000000FFFFull, teb)},  // the thread block, ring 3
      {0, 0},                                    // null
  };
  for (const auto &[entry, descriptor] : descriptors)
    emu_write_bytes(session, gdt + 8 * entry, le64(descriptor));

  uc_x86_mmr gdtr{};
  gdtr.base = gdt;
  gdtr.limit = 0xFF;
  unicorn_check(uc_reg_write(session.engine(), UC_X86_REG_GDTR, &gdtr));
  const std::pair<int, std::uint32_t> selectors[] = {
      {UC_X86_REG_CS, 0x0B}, {UC_X86_REG_DS, 0x13}, {UC_X86_REG_ES, 0x13},
      {UC_X86_REG_SS, 0x18}, {UC_X86_REG_FS, 0x23}};
  for (const auto &[reg, selector] : selectors) emu_write_reg(session, reg, selector);
  return teb;
}

std::vector<std::pair<std::uint32_t, std::string>> emu_stub_table(const EmuSession &session) {
  std::vector<std::pair<std::uint32_t, std::string>> table(session.stubs.begin(), session.stubs.end());
  std::sort(table.begin(), table.end());
  return table;
}

}  // namespace korvel
