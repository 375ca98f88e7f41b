/*
 * Looks the id up in the thread handle table and waits only when it finds a handle.
 */
#include "waitForThread.h"

#include "DroskThreadHandleTable.h"

bool waitForThread(std::uint32_t threadId) {
  const drosk_platform::SharedThreadHandle handle = DroskThreadHandleTable::get().lookup(threadId);
  return handle.isNull() || handle.wait();
}
