// Waits until a thread that DroskThread started has ended.
#pragma once

#include <cstdint>

// True at once for a thread that has ended or never started; otherwise
// true once it has ended, false when the wait fails. A plain join: the
// caller's window messages are not served meanwhile, so no message handler
// can re-enter a render that the caller waits for.
bool waitForThread(std::uint32_t threadId);
