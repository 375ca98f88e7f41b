// The threads of the imaging library's emulated process (CreateThread and
// what goes with it), run one at a time on its one processor: a new thread
// runs when the running one waits, sleeps or ends, on a guest stack of its
// own, with its own thread-local values and last error. A wait that no
// other thread can end ends as it would when its time is up, or, without a
// limit, ends the call with "every thread of the emulated process waits".
#pragma once

#include <cstdint>
#include <optional>

#include "import_tables.h"

namespace korvel {

// CreateThread, ExitThread, GetExitCodeThread, SetThreadPriority,
// GetCurrentThreadId, Sleep, SleepConditionVariableCS and
// WakeAllConditionVariable.
const ImportLibraryTable &ima_thread_rows();

// WaitForSingleObject on a thread handle; nothing for other handles.
std::optional<ImportAnswer> ima_wait_for_thread(EmuSession &session);

// Closes a thread handle (the thread runs on); false for other handles.
bool ima_close_thread_handle(EmuSession &session, std::uint32_t handle);

}  // namespace korvel
