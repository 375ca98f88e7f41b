#include "ima_kernel32.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <string_view>

#include "ima_answer_parts.h"
#include "ima_files.h"
#include "ima_text.h"
#include "ima_threads.h"
#include "ima_session.h"

namespace korvel {
namespace {

// The thread-local slots a Windows process has.
constexpr std::uint32_t kThreadSlots = 1088;
constexpr std::uint32_t kProcessId = 0x1000;
constexpr std::uint32_t kVirtualPage = 4096;

using namespace ima_answer_parts;

ImportAnswer answer_true(EmuSession &) { return ImportAnswer::of(1); }

// ---- the last error ----

ImportAnswer answer_get_last_error(EmuSession &session) { return ImportAnswer::of(state(session).last_error); }
ImportAnswer answer_set_last_error(EmuSession &session) {
  state(session).last_error = emu_read_arg(session, 0);
  return ImportAnswer::of(0);
}

// ---- thread-local slots ----

ImportAnswer answer_tls_alloc(EmuSession &session) {
  auto &slots = state(session).thread_slots;
  for (std::uint32_t slot = 0; slot < kThreadSlots; ++slot)
    if (slots.emplace(slot, 0).second) return ImportAnswer::of(slot);
  return windows_failure(session, 8, 0xFFFFFFFFu);  // TLS_OUT_OF_INDEXES, ERROR_NOT_ENOUGH_MEMORY
}

ImportAnswer answer_tls_free(EmuSession &session) {
  return state(session).thread_slots.erase(emu_read_arg(session, 0)) != 0 ? ImportAnswer::of(1)
                                                                          : windows_failure(session, kErrorInvalidParameter);
}

ImportAnswer answer_tls_get_value(EmuSession &session) {
  const auto &slots = state(session).thread_slots;
  const auto found = slots.find(emu_read_arg(session, 0));
  if (found == slots.end()) return windows_failure(session, kErrorInvalidParameter);
  // A successful read clears the last error, so a null value can be told
  // from a failure.
  state(session).last_error = 0;
  return ImportAnswer::of(found->second);
}

ImportAnswer answer_tls_set_value(EmuSession &session) {
  auto &slots = state(session).thread_slots;
  const auto found = slots.find(emu_read_arg(session, 0));
  if (found == slots.end()) return windows_failure(session, kErrorInvalidParameter);
  found->second = emu_read_arg(session, 1);
  return ImportAnswer::of(1);
}

// ---- semaphores, which never wait ----

ImportAnswer answer_create_semaphore(EmuSession &session) {
  auto &data = state(session);
  const std::uint32_t handle = ++data.next_handle;
  data.semaphores.insert(handle);
  return ImportAnswer::of(handle);
}

ImportAnswer answer_release_semaphore(EmuSession &session) {
  if (state(session).semaphores.count(emu_read_arg(session, 0)) == 0) return windows_failure(session, kErrorInvalidHandle);
  if (const std::uint32_t previous = emu_read_arg(session, 2); previous != 0) emu_write_u32(session, previous, 0);
  return ImportAnswer::of(1);
}

ImportAnswer answer_wait(EmuSession &session) {
  if (state(session).semaphores.count(emu_read_arg(session, 0)) == 0) {
    if (const std::optional<ImportAnswer> thread = ima_wait_for_thread(session)) return *thread;
    return windows_failure(session, kErrorInvalidHandle, 0xFFFFFFFFu);  // WAIT_FAILED
  }
  return ImportAnswer::of(0);  // WAIT_OBJECT_0
}

ImportAnswer answer_close_handle(EmuSession &session) {
  const std::uint32_t handle = emu_read_arg(session, 0);
  const bool closed = state(session).semaphores.erase(handle) != 0 || ima_close_file_handle(session, handle) ||
                      ima_close_thread_handle(session, handle);
  return closed ? ImportAnswer::of(1) : windows_failure(session, kErrorInvalidHandle);
}

ImportAnswer answer_no_message(EmuSession &session) { return windows_failure(session, kErrorMessageNotFound); }

// ---- the system ----

ImportAnswer answer_process_id(EmuSession &) { return ImportAnswer::of(kProcessId); }

void write_words(EmuSession &session, std::uint32_t address, std::initializer_list<std::uint32_t> words) {
  for (const std::uint32_t word : words) {
    emu_write_u32(session, address, word);
    address += 4;
  }
}

// One x86 processor: the library chooses its single-thread way.
ImportAnswer answer_system_info(EmuSession &session) {
  write_words(session, emu_read_arg(session, 0),
              {0, kVirtualPage, 0x10000, 0x7FFEFFFF, 1, 1, 586, 0x10000, 6});
  return ImportAnswer::of(0);
}

// Windows 7 SP1: the size word must name the record's 148 bytes.
ImportAnswer answer_version(EmuSession &session) {
  const std::uint32_t record = emu_read_arg(session, 0);
  if (emu_read_u32(session, record) < 148) return windows_failure(session, kErrorInsufficientBuffer);
  write_words(session, record + 4, {6, 1, 7601, 2});
  return ImportAnswer::of(1);
}

ImportAnswer answer_local_time(EmuSession &session) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::uint16_t fields[] = {static_cast<std::uint16_t>(local.tm_year + 1900), static_cast<std::uint16_t>(local.tm_mon + 1),
                                  static_cast<std::uint16_t>(local.tm_wday),        static_cast<std::uint16_t>(local.tm_mday),
                                  static_cast<std::uint16_t>(local.tm_hour),        static_cast<std::uint16_t>(local.tm_min),
                                  static_cast<std::uint16_t>(local.tm_sec),         static_cast<std::uint16_t>(ms)};
  std::vector<std::uint8_t> bytes;
  for (const std::uint16_t field : fields) {
    bytes.push_back(static_cast<std::uint8_t>(field));
    bytes.push_back(static_cast<std::uint8_t>(field >> 8));
  }
  emu_write_bytes(session, emu_read_arg(session, 0), bytes);
  return ImportAnswer::of(0);
}

// ---- virtual memory over the session's heap, all of it readable, writable and executable ----

ImportAnswer answer_virtual_alloc(EmuSession &session) {
  const std::uint32_t size = emu_read_arg(session, 1);
  if (emu_read_arg(session, 0) != 0 || size == 0 || size > 0x7FFFFFFF) return windows_failure(session, kErrorInvalidParameter);
  const std::uint32_t block = emu_heap_alloc(session, size + kVirtualPage - 1);
  return ImportAnswer::of((block + kVirtualPage - 1) / kVirtualPage * kVirtualPage);
}

ImportAnswer answer_virtual_protect(EmuSession &session) {
  if (const std::uint32_t old = emu_read_arg(session, 3); old != 0) emu_write_u32(session, old, 0x40);
  return ImportAnswer::of(1);
}

// One committed page of the image or the heap per question.
ImportAnswer answer_virtual_query(EmuSession &session) {
  const std::uint32_t address = emu_read_arg(session, 0), record = emu_read_arg(session, 1);
  if (emu_read_arg(session, 2) < 28) return windows_failure(session, 24);  // ERROR_BAD_LENGTH
  const std::uint32_t page = address / kVirtualPage * kVirtualPage;
  if (!emu_range_mapped(session, page, kVirtualPage)) return windows_failure(session, kErrorInvalidParameter);
  write_words(session, record, {page, page, 0x40, kVirtualPage, 0x1000, 0x40, 0x1000000});
  return ImportAnswer::of(28);
}

// ---- modules ----

// The file name of a module name in lower case, with ".dll" when it has no
// extension.
std::string module_key(std::string name) {
  name = ascii_lower_case(std::move(name));
  if (const std::size_t slash = name.find_last_of("\\/"); slash != std::string::npos) name.erase(0, slash + 1);
  if (name.find('.') == std::string::npos) name += ".dll";
  return name;
}

std::uint32_t module_handle(EmuSession &session, const std::string &key) {
  if (key == "kernel32.dll") return kKernel32Module;
  if (key == "msvcrt.dll") return kMsvcrtModule;
  if (session.image() != nullptr && key == ascii_lower_case(session.library().filename().string())) return session.image()->image_base;
  return 0;
}

ImportAnswer module_answer(EmuSession &session, bool wide) {
  const std::uint32_t name = emu_read_arg(session, 0);
  // The process has no program file of its own: the library stands for it.
  if (name == 0) return ImportAnswer::of(session.image() == nullptr ? 0 : session.image()->image_base);
  const std::string key = module_key(wide ? ima_utf8_of_utf16(ima_read_wide(session, name, 4096)) : emu_read_text(session, name, 4096));
  const std::uint32_t handle = module_handle(session, key);
  return handle == 0 ? windows_failure(session, kErrorModNotFound) : ImportAnswer::of(handle);
}

ImportAnswer answer_module_a(EmuSession &session) { return module_answer(session, false); }
ImportAnswer answer_module_w(EmuSession &session) { return module_answer(session, true); }

// A routine of the process's tables gets a stub of its own on first asking.
std::uint32_t stub_for(EmuSession &session, const std::string &library, const std::string &name, const ImportRow &row) {
  auto &data = state(session);
  for (const auto &[address, known] : data.rows)
    if (known == &row) return address;
  if (data.next_stub + emu_layout::kStubSlot > emu_layout::kReturnTrap) return 0;
  const std::uint32_t slot_cell = emu_heap_alloc(session, 4);
  const StubTable made =
      emu_write_import_stubs(session, {PeImport{name, slot_cell, library}}, data.next_stub, import_stub_form(ima_import_tables()));
  session.stubs.insert(made.begin(), made.end());
  data.rows[data.next_stub] = &row;
  const std::uint32_t stub = data.next_stub;
  data.next_stub += emu_layout::kStubSlot;
  return stub;
}

ImportAnswer answer_proc_address(EmuSession &session) {
  const std::uint32_t module = emu_read_arg(session, 0), name_address = emu_read_arg(session, 1);
  if (name_address < 0x10000) return windows_failure(session, kErrorProcNotFound);  // ordinals are not known
  const std::string name = emu_read_text(session, name_address, 4096);
  if (session.image() != nullptr && module == session.image()->image_base) {
    try {
      return ImportAnswer::of(emu_export_address(session, name));
    } catch (const Failure &) {
      return windows_failure(session, kErrorProcNotFound);
    }
  }
  const std::string library = module == kKernel32Module ? "kernel32.dll" : module == kMsvcrtModule ? "msvcrt.dll" : "";
  if (library.empty()) return windows_failure(session, kErrorModNotFound);
  const ImportTables &tables = ima_import_tables();
  const ImportRow *row = import_row(tables, PeImport{name, 0, library});
  if (row == nullptr || row->kind != ImportRow::Kind::function) return windows_failure(session, kErrorProcNotFound);
  const std::uint32_t stub = stub_for(session, library, name, *row);
  return stub == 0 ? windows_failure(session, 8) : ImportAnswer::of(stub);
}

// ---- text conversions ----

constexpr std::uint32_t kUtf8 = 65001;

bool latin1_code_page(std::uint32_t page) { return page == 0 || page == 1 || page == 3 || page == 28591; }

// MultiByteToWideChar(page, flags, text, length, out, room): the count of
// characters made (with the zero when the length is -1); with no room, the
// count needed.
ImportAnswer answer_to_wide(EmuSession &session) {
  const std::uint32_t page = emu_read_arg(session, 0), flags = emu_read_arg(session, 1);
  const std::uint32_t text = emu_read_arg(session, 2), out = emu_read_arg(session, 4), room = emu_read_arg(session, 5);
  const auto length = static_cast<std::int32_t>(emu_read_arg(session, 3));
  if (text == 0 || length == 0 || length < -1 || (!latin1_code_page(page) && page != kUtf8))
    return windows_failure(session, kErrorInvalidParameter);
  std::string bytes;
  if (length == -1) {
    bytes = emu_read_text(session, text, kTextLimit);
    bytes.push_back('\0');
  } else {
    const std::vector<std::uint8_t> raw = emu_read_bytes(session, text, static_cast<std::size_t>(length));
    bytes.assign(raw.begin(), raw.end());
  }
  std::vector<std::uint16_t> wide;
  if (page == kUtf8) {
    bool invalid = false;
    wide = ima_utf16_of_utf8(bytes, (flags & 8) != 0, invalid);  // MB_ERR_INVALID_CHARS
    if (invalid && (flags & 8) != 0) return windows_failure(session, kErrorNoUnicodeTranslation);
  } else {
    for (const char c : bytes) wide.push_back(static_cast<std::uint8_t>(c));
  }
  const auto count = static_cast<std::uint32_t>(wide.size());
  if (room == 0) return ImportAnswer::of(count);
  if (room < count) return windows_failure(session, kErrorInsufficientBuffer);
  std::vector<std::uint8_t> raw;
  for (const std::uint16_t c : wide) raw.insert(raw.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8)});
  emu_write_bytes(session, out, raw);
  return ImportAnswer::of(count);
}

// WideCharToMultiByte(page, flags, text, length, out, room, default, used):
// a character the code page lacks becomes the default character ("?") and
// sets the flag.
ImportAnswer answer_from_wide(EmuSession &session) {
  const std::uint32_t page = emu_read_arg(session, 0);
  const std::uint32_t text = emu_read_arg(session, 2), out = emu_read_arg(session, 4), room = emu_read_arg(session, 5);
  const std::uint32_t default_char = emu_read_arg(session, 6), used_default = emu_read_arg(session, 7);
  const auto length = static_cast<std::int32_t>(emu_read_arg(session, 3));
  if (text == 0 || length == 0 || length < -1 || (!latin1_code_page(page) && page != kUtf8) ||
      (page == kUtf8 && (default_char != 0 || used_default != 0)))
    return windows_failure(session, kErrorInvalidParameter);
  std::vector<std::uint16_t> wide;
  if (length == -1) {
    for (std::uint32_t at = text; wide.size() < kTextLimit; at += 2) {
      wide.push_back(emu_read_u16s(session, at, 1)[0]);
      if (wide.back() == 0) break;
    }
  } else {
    wide = emu_read_u16s(session, text, static_cast<std::size_t>(length));
  }
  std::string bytes;
  bool defaulted = false;
  if (page == kUtf8) {
    bytes = ima_utf8_of_utf16(wide);
  } else {
    const char replacement = default_char != 0 ? static_cast<char>(emu_read_bytes(session, default_char, 1)[0]) : '?';
    for (const std::uint16_t c : wide) {
      defaulted = defaulted || c > 0xFF;
      bytes.push_back(c > 0xFF ? replacement : static_cast<char>(c));
    }
  }
  if (used_default != 0) emu_write_u32(session, used_default, defaulted ? 1 : 0);
  const auto count = static_cast<std::uint32_t>(bytes.size());
  if (room == 0) return ImportAnswer::of(count);
  if (room < count) return windows_failure(session, kErrorInsufficientBuffer);
  emu_write_bytes(session, out, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()));
  return ImportAnswer::of(count);
}

// ---- what the library's XML parser (Xerces-C) adds ----

// A process without a console has no standard handles.
ImportAnswer answer_no_std_handle(EmuSession &) { return ImportAnswer::of(0); }

// The pseudo handle of the process itself.
ImportAnswer answer_current_process(EmuSession &) { return ImportAnswer::of(0xFFFFFFFFu); }

// The only handles are the session's own files, which are not shared.
ImportAnswer answer_duplicate_handle(EmuSession &session) { return windows_failure(session, kErrorNotSupported); }

// GetSystemTimeAsFileTime(cell): 100-nanosecond steps since 1601.
ImportAnswer answer_system_time_as_file_time(EmuSession &session) {
  const auto since_1970 = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count();
  const std::uint64_t steps = (static_cast<std::uint64_t>(since_1970) + 11644473600000000ull) * 10;
  const std::uint32_t cell = emu_read_arg(session, 0);
  emu_write_u32(session, cell, static_cast<std::uint32_t>(steps));
  emu_write_u32(session, cell + 4, static_cast<std::uint32_t>(steps >> 32));
  return ImportAnswer::of(0);
}

// GetTimeZoneInformation(record): UTC, no daylight saving (172 zero bytes,
// TIME_ZONE_ID_UNKNOWN).
ImportAnswer answer_time_zone_information(EmuSession &session) {
  emu_write_bytes(session, emu_read_arg(session, 0), std::vector<std::uint8_t>(172, 0));
  return ImportAnswer::of(0);
}

// The code pages the conversions above know.
ImportAnswer answer_valid_code_page(EmuSession &session) {
  const std::uint32_t page = emu_read_arg(session, 0);
  return ImportAnswer::of(page == 28591 || page == kUtf8 ? 1 : 0);
}

// The process has no registry: every key is missing (the registry
// functions give their error as the result).
constexpr std::uint32_t kErrorNoMoreItems = 259;
ImportAnswer answer_open_key(EmuSession &session) {
  if (const std::uint32_t cell = emu_read_arg(session, 4); cell != 0) emu_write_u32(session, cell, 0);
  return ImportAnswer::of(kErrorFileNotFound);
}
ImportAnswer answer_no_value(EmuSession &) { return ImportAnswer::of(kErrorFileNotFound); }
ImportAnswer answer_no_more_keys(EmuSession &) { return ImportAnswer::of(kErrorNoMoreItems); }
ImportAnswer answer_close_key(EmuSession &) { return ImportAnswer::of(kErrorInvalidHandle); }

}  // namespace

std::uint32_t ima_routine_stub(EmuSession &session, const std::string &library, const std::string &name) {
  const ImportRow *row = import_row(ima_import_tables(), PeImport{name, 0, library});
  return row == nullptr || row->kind != ImportRow::Kind::function ? 0 : stub_for(session, library, name, *row);
}

void ima_set_last_error(EmuSession &session, std::uint32_t code) { session.data<ImaSessionData>().last_error = code; }

const ImportLibraryTable &ima_kernel32_table() {
  static const ImportLibraryTable table = {
      {"GetLastError", windows_row(0, &answer_get_last_error)},
      {"SetLastError", windows_row(1, &answer_set_last_error)},
      {"TlsAlloc", windows_row(0, &answer_tls_alloc)},
      {"TlsFree", windows_row(1, &answer_tls_free)},
      {"TlsGetValue", windows_row(1, &answer_tls_get_value)},
      {"TlsSetValue", windows_row(2, &answer_tls_set_value)},
      {"CreateSemaphoreW", windows_row(4, &answer_create_semaphore)},
      {"ReleaseSemaphore", windows_row(3, &answer_release_semaphore)},
      {"WaitForSingleObject", windows_row(2, &answer_wait)},
      {"CloseHandle", windows_row(1, &answer_close_handle)},
      {"GetCurrentProcessId", windows_row(0, &answer_process_id)},
      {"GetSystemInfo", windows_row(1, &answer_system_info)},
      {"GetVersionExA", windows_row(1, &answer_version)},
      {"GetLocalTime", windows_row(1, &answer_local_time)},
      // The system's message texts are not part of the process.
      {"FormatMessageA", windows_row(7, &answer_no_message)},
      {"FormatMessageW", windows_row(7, &answer_no_message)},
      {"LocalFree", windows_row(1, &answer_zero)},
      {"VirtualAlloc", windows_row(4, &answer_virtual_alloc)},
      {"VirtualFree", windows_row(3, &answer_true)},
      {"VirtualProtect", windows_row(4, &answer_virtual_protect)},
      {"VirtualQuery", windows_row(3, &answer_virtual_query)},
      {"GetModuleHandleA", windows_row(1, &answer_module_a)},
      {"GetModuleHandleW", windows_row(1, &answer_module_w)},
      {"LoadLibraryA", windows_row(1, &answer_module_a)},
      {"LoadLibraryW", windows_row(1, &answer_module_w)},
      {"FreeLibrary", windows_row(1, &answer_true)},
      {"GetProcAddress", windows_row(2, &answer_proc_address)},
      // Latin-1 has no lead bytes.
      {"IsDBCSLeadByteEx", windows_row(2, &answer_zero)},
      {"MultiByteToWideChar", windows_row(6, &answer_to_wide)},
      {"WideCharToMultiByte", windows_row(8, &answer_from_wide)},
      // What the library's XML parser (Xerces-C) adds.
      {"GetStdHandle", windows_row(1, &answer_no_std_handle)},
      {"GetCurrentProcess", windows_row(0, &answer_current_process)},
      {"DuplicateHandle", windows_row(7, &answer_duplicate_handle)},
      {"GetSystemTimeAsFileTime", windows_row(1, &answer_system_time_as_file_time)},
      {"GetTimeZoneInformation", windows_row(1, &answer_time_zone_information)},
      {"IsValidCodePage", windows_row(1, &answer_valid_code_page)},
  };
  return table;
}

const ImportLibraryTable &ima_advapi32_table() {
  static const ImportLibraryTable table = {
      {"RegOpenKeyExA", windows_row(5, &answer_open_key)},
      {"RegQueryValueExA", windows_row(6, &answer_no_value)},
      {"RegEnumKeyExA", windows_row(8, &answer_no_more_keys)},
      {"RegCloseKey", windows_row(1, &answer_close_key)},
  };
  return table;
}

}  // namespace korvel
