/*
 * Runs a Windows library in an emulated x86 process and answers its KERNEL32 calls on the host.
 * Loading maps the memory, writes a stub for each import and hooks the stub area; starting, which
 * must come after it, calls the library's entry point and then its begin function. When the guest
 * reaches a stub, the hook finds the function by name and runs its answer, whose value goes into
 * EAX. Heap blocks, threads, thread-local values and saved stack pointers are kept in the
 * session's OmbrelSession, through which the answers work together.
 */
#include "ombrel_session.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "failure.h"

namespace korvel {
namespace {

using namespace ombrel_layout;

constexpr const char *kOmbrelWho = "PelluxOmbrelLib";
constexpr std::size_t kZeroChunk = 1 << 16;
constexpr std::uint32_t kLargestRequest = 0xFFFFFFF0;  // larger sizes have no 32-bit class

std::array<std::uint8_t, 4> le32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

std::array<std::uint8_t, 8> le64(std::uint64_t v) {
  std::array<std::uint8_t, 8> b{};
  for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
  return b;
}

// The caller has to make sure that four bytes are present from `offset` on.
std::uint32_t read_le32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// Inside the answers nothing fails on a register or memory operation: an
// unwritable cell is left alone, as the guest would find it on Windows after
// a call that could not deliver.
void write_quietly(EmuSession &session, std::uint32_t address, std::span<const std::uint8_t> bytes) {
  if (!bytes.empty()) (void)uc_mem_write(session.engine(), address, bytes.data(), bytes.size());
}

void write_reg_quietly(EmuSession &session, int reg, std::uint32_t value) {
  (void)uc_reg_write(session.engine(), reg, &value);
}

// One shared buffer is written piece by piece, so clearing a large block needs no host memory of
// its size.
void write_zeros(EmuSession &session, std::uint32_t address, std::uint32_t n) {
  static const std::vector<std::uint8_t> zeros(kZeroChunk, 0);
  for (std::uint64_t done = 0; done < n;) {
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(kZeroChunk, n - done));
    emu_write_bytes(session, static_cast<std::uint32_t>(address + done), {zeros.data(), piece});
    done += piece;
  }
}

// ---- heap ----

struct Placement {
  std::uint32_t address;
  std::uint32_t size_class;
};

// Finds room for a block without writing anything.
Placement place_block(OmbrelSession &data, std::uint32_t size) {
  if (size > kLargestRequest) throw Failure("emulated heap exhausted");
  // Rounds up to a multiple of 16: sizes 1 and 16 give 16, size 17 gives 32. Zero counts as one,
  // so an empty request still gets an address of its own. The test above keeps the sum from
  // wrapping, as 0xFFFFFFF0 + 15 is just 0xFFFFFFFF.
  const std::uint32_t size_class = (std::max<std::uint32_t>(size, 1) + 15) & ~std::uint32_t{15};
  // A freed block is reused for its own size class alone, the last one freed first. Blocks are not
  // split or joined, so taking one is a simple pop.
  if (auto list = data.free_lists.find(size_class); list != data.free_lists.end() && !list->second.empty()) {
    const std::uint32_t address = list->second.back();
    list->second.pop_back();
    return {address, size_class};
  }
  // Added in 64 bits, so a large class cannot wrap round and slip under the end of the heap.
  const std::uint64_t end = std::uint64_t{data.heap_top} + size_class;
  if (end > kHeapEnd) throw Failure("emulated heap exhausted");
  const std::uint32_t address = data.heap_top;
  data.heap_top = static_cast<std::uint32_t>(end);
  return {address, size_class};
}

// ---- import answers ----

using AnswerFn = std::optional<std::uint32_t> (*)(EmuSession &session, OmbrelSession &data);

// One KERNEL32 function: its argument words (what the stdcall stub pops) and
// its answer, absent for the functions reported as unhandled. An answer
// returns the value for EAX, or nothing when it has redirected the guest.
struct ImportRow {
  std::uint32_t words;
  AnswerFn answer;
};

std::uint32_t arg(EmuSession &session, std::uint32_t k) { return emu_read_arg(session, k); }

std::optional<std::uint32_t> constant(std::uint32_t value) { return value; }

std::optional<std::uint32_t> answer_create_thread(EmuSession &session, OmbrelSession &data) {
  // Handles are four apart, so the third thread gets the first handle plus 8. The answers never
  // remove a thread's record, even on CloseHandle, which is what keeps the count usable for a new
  // handle.
  const auto handle = static_cast<std::uint32_t>(kFirstThreadHandle + 4 * data.threads.size());
  // Nothing runs yet: the start address and parameter are kept until somebody waits for the
  // handle. The thread identifier, if asked for, is the handle itself.
  data.threads[handle] = GuestThread{arg(session, 2), arg(session, 3), false};
  if (const std::uint32_t id_cell = arg(session, 5); id_cell != 0) write_quietly(session, id_cell, le32(handle));
  return handle;
}

// A thread nobody has waited for yet runs now, whole, on the waiting caller's
// stack below its frame; when it returns to the thread-return trap the hook
// puts the caller's stack pointer back and sends it through this stub again,
// which then finds the thread started and answers at once.
std::optional<std::uint32_t> answer_wait(EmuSession &session, OmbrelSession &data) {
  const auto thread = data.threads.find(arg(session, 0));
  if (thread == data.threads.end() || thread->second.started) return 0;  // signalled
  // Set before the thread runs, because its end leads back through this same answer, which would
  // otherwise start it again without end.
  thread->second.started = true;
  std::uint32_t esp = 0;
  if (uc_reg_read(session.engine(), UC_X86_REG_ESP, &esp) != UC_ERR_OK) esp = 0;
  // A stack rather than a single value, since a running thread may itself wait for another one;
  // the innermost wait is resumed first.
  data.saved_stack_pointers.push_back(esp);
  const std::uint32_t frame = esp - kThreadFrameGap;
  // This is the stack as a thread routine finds it on entry: the return address first, then its
  // one parameter. Returning to that address is what leads the guest into the trap.
  std::array<std::uint8_t, 8> words{};
  const auto trap = le32(kThreadReturnTrap), parameter = le32(thread->second.parameter);
  std::copy(trap.begin(), trap.end(), words.begin());
  std::copy(parameter.begin(), parameter.end(), words.begin() + 4);
  write_quietly(session, frame, words);
  write_reg_quietly(session, UC_X86_REG_ESP, frame);
  write_reg_quietly(session, UC_X86_REG_EIP, thread->second.start);
  // Without a value the handler leaves EAX alone, and the guest goes on at the thread's first
  // instruction.
  return std::nullopt;
}

std::optional<std::uint32_t> answer_get_cp_info(EmuSession &session, OmbrelSession &) {
  // The layout of CPINFO: four bytes of character size, two of default character and twelve of
  // lead-byte ranges, which stay zero.
  std::array<std::uint8_t, 18> info{};
  info[0] = 1;     // MaxCharSize
  info[4] = 0x3F;  // DefaultChar "?"; no lead bytes
  write_quietly(session, arg(session, 1), info);
  return 1;
}

std::optional<std::uint32_t> answer_module_file_name(EmuSession &session, OmbrelSession &) {
  const std::string_view path = kOmbrelModulePath;
  const std::size_t whole = path.size() + 1;  // with its zero byte
  const std::size_t copied = std::min<std::size_t>(whole, arg(session, 2));
  std::vector<std::uint8_t> bytes(path.begin(), path.end());
  bytes.push_back(0);
  bytes.resize(copied);
  write_quietly(session, arg(session, 1), bytes);
  // The characters copied without the zero byte; an empty buffer holds none.
  return static_cast<std::uint32_t>(copied == 0 ? 0 : copied - 1);
}

std::optional<std::uint32_t> answer_startup_info(EmuSession &session, OmbrelSession &) {
  std::array<std::uint8_t, 68> info{};
  info[0] = 68;  // cb, the structure's size
  write_quietly(session, arg(session, 0), info);
  return 0;
}

std::optional<std::uint32_t> answer_std_handle(EmuSession &session, OmbrelSession &) {
  // The cases are -10, -11 and -12 as unsigned words; any other request gets INVALID_HANDLE_VALUE.
  switch (arg(session, 0)) {
    case 0xFFFFFFF6: return 3;   // input
    case 0xFFFFFFF5: return 7;   // output
    case 0xFFFFFFF4: return 11;  // error
    default: return 0xFFFFFFFF;
  }
}

std::optional<std::uint32_t> answer_tick_count(EmuSession &, OmbrelSession &data) {
  const auto now = std::chrono::steady_clock::now();
  // The first call sets the origin and so answers 0; later calls count from there.
  if (!data.tick_origin) data.tick_origin = now;
  const auto elapsed = now - *data.tick_origin;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed - seconds);
  // Whole seconds and the rest are converted apart: 2.5 s gives 2 * 1000 + 500. The unsigned
  // arithmetic wraps after about 49.7 days, as the Windows counter does.
  return static_cast<std::uint32_t>(seconds.count()) * 1000u + static_cast<std::uint32_t>(nanoseconds.count() / 1000000);
}

std::optional<std::uint32_t> answer_heap_alloc(EmuSession &session, OmbrelSession &) {
  return ombrel_heap_alloc(session, arg(session, 2));  // zero-filled whatever the flags
}

// Reports success even for an address that is no block, which ombrel_heap_free passes over.
std::optional<std::uint32_t> answer_heap_free(EmuSession &session, OmbrelSession &) {
  ombrel_heap_free(session, arg(session, 2));
  return 1;
}

// The block always moves: a new zero-filled block, the old contents copied
// as far as both reach, the old block freed.
std::optional<std::uint32_t> answer_heap_realloc(EmuSession &session, OmbrelSession &data) {
  const std::uint32_t old_block = arg(session, 2), size = arg(session, 3);
  // The new block is taken while the old one is still in use, so the two cannot be the same memory
  // and the copy below cannot overlap.
  const std::uint32_t new_block = ombrel_heap_alloc(session, size);
  // For an address that is no known block, null included, this amounts to a plain allocation.
  if (const auto old = data.blocks.find(old_block); old != data.blocks.end()) {
    // The recorded size is the rounded class, not the size once asked for. Growing a block from 20
    // to 100 bytes copies 32, and shrinking one from 100 to 20 copies 20.
    const std::uint32_t n = std::min(old->second, size);
    write_quietly(session, new_block, emu_read_bytes(session, old_block, n));
  }
  ombrel_heap_free(session, old_block);
  return new_block;
}

// Gives the new value, as both Windows functions do. Adding 0xFFFFFFFF wraps round to a
// subtraction of one, so 5 becomes 4. A plain read and write is enough because guest threads do
// not run at the same time: each runs whole inside somebody's wait.
std::optional<std::uint32_t> interlocked_add(EmuSession &session, std::uint32_t delta) {
  const std::uint32_t cell = arg(session, 0);
  const std::uint32_t value = emu_read_u32(session, cell) + delta;
  write_quietly(session, cell, le32(value));
  return value;
}

std::optional<std::uint32_t> answer_tls_get(EmuSession &session, OmbrelSession &data) {
  const auto found = data.tls.find(arg(session, 0));
  // A slot that was never set reads as zero.
  return found == data.tls.end() ? 0 : found->second;
}

std::optional<std::uint32_t> answer_tls_set(EmuSession &session, OmbrelSession &data) {
  data.tls[arg(session, 0)] = arg(session, 1);
  return 1;
}

// A non-zero address commits inside a block an earlier call handed out.
std::optional<std::uint32_t> answer_virtual_alloc(EmuSession &session, OmbrelSession &) {
  if (const std::uint32_t address = arg(session, 0); address != 0) return address;
  // Rounds up to whole pages of 4096 bytes: 1 gives 4096 and 4097 gives 8192. The sum is made in
  // 64 bits because a size close to 4 GiB would wrap to a small one and pass the test below.
  const std::uint64_t pages = (std::uint64_t{arg(session, 1)} + 4095) / 4096 * 4096;
  if (pages > kLargestRequest) throw Failure("emulated heap exhausted");
  return ombrel_heap_alloc(session, static_cast<std::uint32_t>(pages));
}

std::optional<std::uint32_t> answer_virtual_free(EmuSession &session, OmbrelSession &) {
  constexpr std::uint32_t kRelease = 0x8000;
  // Only a release gives the block back. A decommit leaves it in place, as the guest may commit
  // the same addresses again.
  if (arg(session, 2) == kRelease) ombrel_heap_free(session, arg(session, 0));
  return 1;
}

// Console output is taken and dropped; only the count is reported back.
std::optional<std::uint32_t> answer_write_file(EmuSession &session, OmbrelSession &) {
  if (const std::uint32_t written = arg(session, 3); written != 0) write_quietly(session, written, le32(arg(session, 2)));
  return 1;
}

// The table holds plain function pointers, which carry no value with them, so each constant needs
// a lambda without captures that has the number written into it.
#define KORVEL_CONSTANT(v) [](EmuSession &, OmbrelSession &) { return constant(v); }

// The word count of a row has to equal the function's number of arguments: the stub pops that
// many, and a wrong count would leave the guest's stack pointer off after the call. A null answer
// still gives the stub its count but stops the guest with an error if the function is called. The
// table is built once, on first use.
const std::unordered_map<std::string, ImportRow> &import_table() {
  static const std::unordered_map<std::string, ImportRow> table = {
      {"CloseHandle", {1, KORVEL_CONSTANT(1)}},
      {"CreateThread", {6, answer_create_thread}},
      {"DeleteCriticalSection", {1, KORVEL_CONSTANT(0)}},
      {"EnterCriticalSection", {1, KORVEL_CONSTANT(0)}},
      {"ExitProcess", {1, nullptr}},
      {"FlushFileBuffers", {1, KORVEL_CONSTANT(1)}},
      {"FreeEnvironmentStringsA", {1, KORVEL_CONSTANT(0)}},
      {"FreeEnvironmentStringsW", {1, KORVEL_CONSTANT(0)}},
      {"GetACP", {0, KORVEL_CONSTANT(1252)}},
      {"GetCPInfo", {2, answer_get_cp_info}},
      {"GetCommandLineA", {0, [](EmuSession &, OmbrelSession &d) { return constant(d.command_line); }}},
      {"GetCurrentProcess", {0, KORVEL_CONSTANT(0xFFFFFFFF)}},
      {"GetCurrentThreadId", {0, KORVEL_CONSTANT(1)}},
      {"GetEnvironmentStrings",
       {0, [](EmuSession &, OmbrelSession &d) {
          // The empty environment block right behind the command line's zero byte.
          return constant(d.command_line + static_cast<std::uint32_t>(std::strlen("ombrel")) + 1);
        }}},
      {"GetEnvironmentStringsW", {0, KORVEL_CONSTANT(0)}},
      {"GetFileType", {1, KORVEL_CONSTANT(2)}},  // a character device
      {"GetLastError", {0, KORVEL_CONSTANT(0)}},
      {"GetModuleFileNameA", {3, answer_module_file_name}},
      {"GetModuleHandleA", {1, KORVEL_CONSTANT(0)}},
      {"GetOEMCP", {0, KORVEL_CONSTANT(1252)}},
      {"GetProcAddress", {2, KORVEL_CONSTANT(0)}},
      {"GetStartupInfoA", {1, answer_startup_info}},
      {"GetStdHandle", {1, answer_std_handle}},
      {"GetStringTypeA", {5, KORVEL_CONSTANT(0)}},
      {"GetStringTypeW", {4, KORVEL_CONSTANT(0)}},
      {"GetTickCount", {0, answer_tick_count}},
      {"GetVersion", {0, KORVEL_CONSTANT(0x0A280105)}},  // 5.1, build 2600
      {"HeapAlloc", {3, answer_heap_alloc}},
      {"HeapCreate", {3, KORVEL_CONSTANT(0x00AB0000)}},  // one pretend heap; blocks come from ours
      {"HeapDestroy", {1, KORVEL_CONSTANT(1)}},
      {"HeapFree", {3, answer_heap_free}},
      {"HeapReAlloc", {4, answer_heap_realloc}},
      {"InitializeCriticalSection", {1, KORVEL_CONSTANT(0)}},
      {"InterlockedDecrement", {1, [](EmuSession &s, OmbrelSession &) { return interlocked_add(s, 0xFFFFFFFF); }}},
      {"InterlockedIncrement", {1, [](EmuSession &s, OmbrelSession &) { return interlocked_add(s, 1); }}},
      {"IsBadCodePtr", {1, KORVEL_CONSTANT(0)}},
      {"IsBadReadPtr", {2, KORVEL_CONSTANT(0)}},
      {"IsBadWritePtr", {2, KORVEL_CONSTANT(0)}},
      {"LCMapStringA", {6, KORVEL_CONSTANT(0)}},
      {"LCMapStringW", {6, KORVEL_CONSTANT(0)}},
      {"LeaveCriticalSection", {1, KORVEL_CONSTANT(0)}},
      {"LoadLibraryA", {1, KORVEL_CONSTANT(0)}},
      {"MultiByteToWideChar", {6, KORVEL_CONSTANT(0)}},
      {"RaiseException", {4, nullptr}},
      {"RtlUnwind", {4, nullptr}},
      {"SetFilePointer", {4, nullptr}},
      {"SetHandleCount", {1, KORVEL_CONSTANT(1)}},
      {"SetLastError", {1, KORVEL_CONSTANT(0)}},
      {"SetPriorityClass", {2, KORVEL_CONSTANT(1)}},
      {"SetStdHandle", {2, KORVEL_CONSTANT(1)}},
      {"SetThreadPriority", {2, KORVEL_CONSTANT(1)}},
      {"SetUnhandledExceptionFilter", {1, KORVEL_CONSTANT(0)}},
      {"TerminateProcess", {2, nullptr}},
      {"TlsAlloc", {0, KORVEL_CONSTANT(1)}},  // the one index every guest thread shares
      {"TlsFree", {1, KORVEL_CONSTANT(1)}},
      {"TlsGetValue", {1, answer_tls_get}},
      {"TlsSetValue", {2, answer_tls_set}},
      {"VirtualAlloc", {4, answer_virtual_alloc}},
      {"VirtualFree", {3, answer_virtual_free}},
      {"WaitForSingleObject", {2, answer_wait}},
      {"WideCharToMultiByte", {8, KORVEL_CONSTANT(0)}},
      {"WriteFile", {5, answer_write_file}},
  };
  return table;
}

#undef KORVEL_CONSTANT

// ---- session set-up ----

// The library's entry point from its optional header (AddressOfEntryPoint).
std::uint32_t entry_point(const PeImage &image, const std::filesystem::path &library) {
  const std::span<const std::uint8_t> headers = image.headers();
  if (headers.size() >= 0x40) {
    // The word at 0x3C is the offset of the PE signature. From there 24 bytes of signature and
    // file header lead to the optional header, whose entry point field is at 16. With 0x80 in that
    // word the field is at 0xA8. The sum is made in 64 bits so that a huge offset fails the bounds
    // test rather than wrapping.
    const std::uint64_t field = std::uint64_t{read_le32(headers, 0x3C)} + 24 + 16;
    if (field + 4 <= headers.size()) {
      const std::uint32_t rva = read_le32(headers, static_cast<std::size_t>(field));
      // Zero means that the library has no entry point, and falls through to the failure.
      if (rva != 0) return image.image_base + rva;
    }
  }
  throw Failure(library.string() + ": no DLL entry point");
}

OmbrelEntries find_entries(const PeImage &image, const std::filesystem::path &library) {
  std::map<std::string, std::uint32_t> exports;
  try {
    exports = pe_exports(image);
  } catch (const Failure &failure) {
    throw Failure(library.string() + ": " + failure.what());
  }
  // A missing export ends the load before an emulator is opened for the library.
  const auto exported = [&](const std::string &name) {
    const auto found = exports.find(name);
    if (found == exports.end()) throw Failure(library.string() + ": no export named " + name);
    return found->second;
  };
  OmbrelEntries entries;
  entries.dll_main = entry_point(image, library);
  entries.begin = exported("PelluxOmbrelBegin");
  entries.process = exported("PelluxOmbrelProcess");
  entries.defect_count = exported("PelluxOmbrelDefectCount");
  return entries;
}

// A Windows thread block and flat ring-0 segments, FS on the thread block,
// so FS:[0] and FS:[0x18] read as on Windows.
void install_thread_block(EmuSession &session) {
  // Word i goes to offset 4 * i, so the block's own address, at index 6, lands at 0x18. The order
  // and the zeros in between matter for that reason.
  const std::uint32_t words[] = {
      0xFFFFFFFF,  // end of the structured-exception chain
      kStackTop,   // stack base
      kStackBase,  // stack limit
      0, 0, 0,     // sub-system, fiber data, arbitrary user pointer
      kThreadBlock,  // the block's own address
  };
  for (std::size_t i = 0; i < std::size(words); ++i)
    emu_write_bytes(session, kThreadBlock + 4 * static_cast<std::uint32_t>(i), le32(words[i]));

  // The third descriptor has its base address written into the constant, so it does not follow
  // kThreadBlock by itself if that moves.
  const std::uint64_t descriptors[] = {
      0x00CF9A000000FFFFull,  // 1: flat code, ring 0
      0x00CF92000000FFFFull,  // 2: flat data, ring 0
      0x0F40921000000FFFull,  // 3: the thread block, 4 KiB, byte granularity
  };
  // Entry 0 of a descriptor table is the null descriptor, which is why the first of these goes to
  // index 1.
  for (std::size_t i = 0; i < std::size(descriptors); ++i)
    emu_write_bytes(session, kDescriptorTable + 8 * static_cast<std::uint32_t>(i + 1), le64(descriptors[i]));

  uc_x86_mmr gdtr{};
  gdtr.base = kDescriptorTable;
  // The limit is the last valid offset: four entries of eight bytes make 32, less one.
  gdtr.limit = 0x1F;
  unicorn_check(uc_reg_write(session.engine(), UC_X86_REG_GDTR, &gdtr));
  // A selector is the entry's index times eight, so 0x10 is the flat data segment and FS gets
  // 0x18, the thread block. Loading a segment register reads the descriptor, so the table and GDTR
  // have to be in place first.
  for (const int reg : {UC_X86_REG_SS, UC_X86_REG_DS, UC_X86_REG_ES}) emu_write_reg(session, reg, 0x10);
  emu_write_reg(session, UC_X86_REG_FS, 0x18);
}

// "ombrel", an empty environment block and the module path, in 256 bytes.
std::vector<std::uint8_t> command_line_block() {
  std::vector<std::uint8_t> bytes;
  const auto append = [&bytes](std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
  };
  // The text and its zero take up bytes 0 to 6, so the environment block starts at byte 7.
  // GetEnvironmentStrings computes its address from the length of this same word; the two have to
  // change together.
  append("ombrel");
  bytes.push_back(0);  // the environment: no strings and its final zero
  bytes.push_back(0);
  append(kOmbrelModulePath);
  bytes.resize(256, 0);
  return bytes;
}

}  // namespace

// ---- sessions ----

std::uint32_t ombrel_call(EmuSession &session, std::uint32_t entry, std::span<const std::uint32_t> words) {
  // Each call begins at the top of the stack, so a second call made while guest code is still
  // running would write over its frames.
  return emu_call(session, entry, words, kStackTop, kReturnTrap);
}

std::unique_ptr<EmuSession> ombrel_session_load(const std::filesystem::path &library) {
  const PeImage image = pe_load_dll(library);
  auto data = std::make_unique<OmbrelSession>();
  data->entries = find_entries(image, library);
  data->image_base = image.image_base;
  std::unique_ptr<EmuSession> session = emu_open(std::move(data), &oem_ombrel_imports);
  // The record was moved into the session, so it is reached through the session from here on.
  OmbrelSession &state = ombrel_data(*session);

  // The regions are mapped before anything is written to them; the thread block, the stubs and the
  // command line below depend on that.
  emu_map_image(*session, image);
  emu_map_data_region(*session, kStackBase, kStackSize);
  emu_map_data_region(*session, kThreadArea, kThreadAreaSize);
  emu_map_data_region(*session, kHeapBase, kHeapSize);
  emu_map_region(*session, kStubBase, kStubAreaSize);
  install_thread_block(*session);

  // The stubs take their word counts from the same table the handler answers from, so both sides
  // agree on the arguments.
  session->stubs =
      emu_write_import_stubs(*session, image.imports, kStubBase, StubForm::stdcall_stubs(ombrel_stdcall_words));
  // Remembered because a finished thread is sent back through this stub to complete the wait that
  // started it.
  for (const auto &[address, name] : session->stubs)
    if (name == "WaitForSingleObject") state.wait_stub = address;
  // Has to be set before the first allocation, which is the command line right below.
  state.heap_top = kHeapBase;

  state.command_line = ombrel_heap_alloc(*session, 256, command_line_block());
  const std::uint8_t hlt = 0xF4;
  // A guest function called from the host returns to this address, where the halt instruction ends
  // the run.
  emu_write_bytes(*session, kReturnTrap, {&hlt, 1});
  // The range includes its last address, hence the minus one. The thread-return trap is caught by
  // this hook, so it has to lie inside the range.
  emu_add_import_hook(*session, kStubBase, kStubBase + (kStubAreaSize - 1));
  return session;
}

std::uint32_t ombrel_session_start(EmuSession &session) {
  OmbrelSession &data = ombrel_data(session);
  constexpr std::uint32_t kProcessAttach = 1;
  // The arguments of DllMain: the module's base, the reason and the reserved word. Attaching comes
  // before any export is called, as a Windows loader would have it.
  const std::uint32_t attach[] = {data.image_base, kProcessAttach, 0};
  if (ombrel_call(session, data.entries.dll_main, attach) == 0) throw Failure("PelluxOmbrelLib DllMain failed");

  // Interface version 101 and the static record by value: its size, the
  // fixed words and 14-bit samples.
  const std::uint32_t begin[] = {101, 32, 2, 1, 14, 2, 0, 0, 0};
  const std::uint32_t engine = ombrel_call(session, data.entries.begin, begin);
  if (engine == 0) throw Failure("PelluxOmbrelBegin returned NULL");
  data.engine = engine;
  return engine;
}

OmbrelBegun oem_ombrel_begin(const std::filesystem::path &library) {
  std::unique_ptr<EmuSession> session = ombrel_session_load(library);
  // If starting throws, the session is closed on the way out by its owner.
  const std::uint32_t engine = ombrel_session_start(*session);
  return {std::move(session), engine};
}

// ---- heap ----

std::uint32_t ombrel_heap_alloc(EmuSession &session, std::uint32_t size) {
  OmbrelSession &data = ombrel_data(session);
  const Placement block = place_block(data, size);
  // The class is recorded, not the size asked for, because it names the free list to which the
  // block will go back.
  data.blocks[block.address] = block.size_class;
  // A reused block still holds its old contents, so the whole class is cleared and not just a
  // fresh block's part.
  write_zeros(session, block.address, block.size_class);
  return block.address;
}

std::uint32_t ombrel_heap_alloc(EmuSession &session, std::uint32_t size, std::span<const std::uint8_t> initial) {
  KORVEL_CHECK(initial.size() <= size);
  OmbrelSession &data = ombrel_data(session);
  const Placement block = place_block(data, size);
  data.blocks[block.address] = block.size_class;
  // Only the initial bytes are written. What lies beyond them is not cleared, and in a reused
  // block it is whatever the block held before.
  emu_write_bytes(session, block.address, initial);
  return block.address;
}

void ombrel_heap_free(EmuSession &session, std::uint32_t address) {
  OmbrelSession &data = ombrel_data(session);
  const auto block = data.blocks.find(address);
  // Null, foreign and already freed addresses all end here. Since freeing removes the record,
  // freeing twice cannot put one address into a free list twice and hand it out to two owners.
  if (block == data.blocks.end()) return;
  // The class is read before the erase, which makes the iterator unusable.
  data.free_lists[block->second].push_back(address);
  data.blocks.erase(block);
}

// ---- imports ----

void oem_ombrel_imports(EmuSession &session, std::uint32_t address) {
  OmbrelSession &data = ombrel_data(session);
  // The trap is no import's stub, so it has to be tested before the lookup by address.
  if (address == kThreadReturnTrap) {
    // A guest thread has ended: resume the wait that started it.
    std::uint32_t esp = 0;
    if (!data.saved_stack_pointers.empty()) {
      esp = data.saved_stack_pointers.back();
      data.saved_stack_pointers.pop_back();
    }
    // This is the stack pointer from the moment the wait was called, so its return address and
    // arguments are found again and the stub runs as if newly entered. Whatever the thread left on
    // the stack is dropped.
    write_reg_quietly(session, UC_X86_REG_ESP, esp);
    write_reg_quietly(session, UC_X86_REG_EIP, data.wait_stub);
    return;
  }
  const auto stub = session.stubs.find(address);
  // Addresses in the area that do not start a stub need no answer.
  if (stub == session.stubs.end()) return;
  const std::string &name = stub->second;
  const auto row = import_table().find(name);
  if (row == import_table().end() || row->second.answer == nullptr) {
    emu_fail(session, std::string(kOmbrelWho) + " called an unhandled import: " + name);
    return;
  }
  // A failing answer (heap exhaustion) throws; the hook turns that into the
  // pending error and stops the guest, which thus never sees a null block.
  if (const std::optional<std::uint32_t> value = row->second.answer(session, data))
    emu_write_reg(session, UC_X86_REG_EAX, *value);
}

// An unknown name gives zero words. Its stub can still be written, and the error comes only if the
// guest calls it.
std::uint32_t ombrel_stdcall_words(const std::string &name) {
  const auto row = import_table().find(name);
  return row == import_table().end() ? 0 : row->second.words;
}

// False for a name that is missing from the table and also for one listed without an answer;
// ombrel_known_imports includes the latter.
bool ombrel_answers(const std::string &name) {
  const auto row = import_table().find(name);
  return row != import_table().end() && row->second.answer != nullptr;
}

std::vector<std::string> ombrel_known_imports() {
  std::vector<std::string> names;
  for (const auto &[name, row] : import_table()) names.push_back(name);
  // The table has no fixed order, so sorting makes the list the same on each run.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace korvel
