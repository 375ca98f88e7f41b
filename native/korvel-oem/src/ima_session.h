// The emulated process of our imaging library (KorvelIMAu.dll): a general
// session over the library whose imports are answered from one table per
// imported library, as a Windows process would answer them.
//
// The library imports its C runtime (cdecl) and Windows functions (stdcall)
// side by side, so its stubs are of the mixed form; the runtime's variables
// get guest copies and `_initterm` is a small guest routine, so that the
// library's own start-up can call its initialisers. The emulated process has
// one processor: its threads run one at a time (ima_threads.h), critical
// sections and semaphores never wait. Loading a library runs its start-up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "emu.h"
#include "colour_handles.h"
#include "emu_crt.h"
#include "guest_files.h"
#include "guest_folders.h"
#include "guest_threads.h"
#include "import_tables.h"
#include "internet_handles.h"
#include "jpeg_objects.h"

namespace korvel {

// Called with the name of every import that a guest call reaches.
using ImportObserver = std::function<void(const std::string &name)>;

// What a caller adds to a session: an observer of the imports reached,
// answers for imports that the tables leave without one, and the host
// folders its files may come from.
struct ImaSessionHooks {
  ImportObserver observer = {};
  ImportAnswerer extra = {};
  GuestFolders folders = {};
};

// The state behind the answers of one session.
class ImaSessionData : public EmuSessionData {
 public:
  ImaSessionData(std::string caller, ImaSessionHooks added) : who(std::move(caller)), hooks(std::move(added)) {}

  std::string who;
  ImaSessionHooks hooks;
  // Stub address -> its answer (null: the import has none).
  std::unordered_map<std::uint32_t, const ImportRow *> rows;
  // The next free stub slot, for the routines GetProcAddress hands out.
  std::uint32_t next_stub = 0;
  std::uint32_t last_error = 0;
  // Allocated thread-local slots and their values.
  std::map<std::uint32_t, std::uint32_t> thread_slots;
  // Guest cells made on first use (0 until then).
  std::uint32_t errno_cell = 0;
  std::uint32_t locale_conventions = 0;
  std::uint32_t locale_name = 0;
  // The text of TMP and TEMP, made on first use.
  std::uint32_t temporary_root = 0;
  std::uint32_t time_record = 0;
  std::uint32_t error_text = 0;
  GuestFiles files;
  ColourHandles colour;
  InternetHandles internet;
  JpegObjects jpeg;
  GuestThreads threads;
  // Handles of semaphores (which never wait) and the next one to give.
  std::set<std::uint32_t> semaphores;
  std::uint32_t next_handle = 0x5E000000;
};

// Loads the library and runs its start-up, so that its static
// initialisers and registrations exist before the first call. `who` names
// the caller in messages ("OEM code", "CNA stage", ...). Besides the
// session's own failures: "<library>: its start-up failed" when DllMain
// refuses to load.
std::unique_ptr<EmuSession> ima_session_open(const std::filesystem::path &library, const std::string &who,
                                             ImaSessionHooks hooks = {});
// The same on state made by the caller: a type derived from ImaSessionData
// keeps its own fields beside the answers' state.
std::unique_ptr<EmuSession> ima_session_open(const std::filesystem::path &library,
                                             std::unique_ptr<ImaSessionData> data);

// Library name in lower case -> its answers: KERNEL32.dll, msvcrt.dll,
// TAMSORCMS.dll, znjpegi.dll and WININET.dll.
const ImportTables &ima_import_tables();

// The session's import handler.
void ima_on_import(EmuSession &session, std::uint32_t address);

// Sets the runtime's errno of the session.
void ima_set_errno(EmuSession &session, std::uint32_t value);

// A guest cell of `size` zero bytes made on the first call; `cell` keeps its
// address.
std::uint32_t ima_cell(EmuSession &session, std::uint32_t &cell, std::uint32_t size);

}  // namespace korvel
