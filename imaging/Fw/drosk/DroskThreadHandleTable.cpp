#include "DroskThreadHandleTable.h"

#include "DroskMutexLock.h"
#include "DroskProcessWide.h"

namespace drosk_thread_handle_table {

DroskProcessWide<DroskThreadHandleTable> table;

}  // namespace drosk_thread_handle_table

DroskThreadHandleTable &DroskThreadHandleTable::get() { return drosk_thread_handle_table::table.get(); }

void DroskThreadHandleTable::insert(std::uint32_t id, const drosk_platform::SharedThreadHandle &handle) {
  DroskMutexLock hold(&lock_);
  handles_[id] = handle;
}

drosk_platform::SharedThreadHandle DroskThreadHandleTable::lookup(std::uint32_t id) {
  DroskMutexLock hold(&lock_);
  const auto found = handles_.find(id);
  return found == handles_.end() ? drosk_platform::SharedThreadHandle() : found->second;
}

void DroskThreadHandleTable::erase(std::uint32_t id) {
  drosk_platform::SharedThreadHandle closing;
  {
    DroskMutexLock hold(&lock_);
    const auto found = handles_.find(id);
    if (found == handles_.end()) return;
    closing = found->second;
    handles_.erase(found);
  }
}
