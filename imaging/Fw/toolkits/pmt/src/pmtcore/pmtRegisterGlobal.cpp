#include "pmtRegisterGlobal.h"

#include "DroskMutexLock.h"
#include "DroskProcessWide.h"

namespace pmt_register_global {

DroskProcessWide<PmtThreadTable> table;

}  // namespace pmt_register_global

void PmtThreadTable::insert(std::uint32_t id, void *handle) {
  DroskMutexLock hold(&mLock);
  mHandles[id] = handle;
}

void *PmtThreadTable::find(std::uint32_t id) {
  DroskMutexLock hold(&mLock);
  const auto found = mHandles.find(id);
  return found == mHandles.end() ? nullptr : found->second;
}

void PmtThreadTable::remove(std::uint32_t id) {
  DroskMutexLock hold(&mLock);
  mHandles.erase(id);
}

PmtThreadTable &PmtThreadTable::instance() { return pmt_register_global::table.get(); }

void pmtRegisterGlobal(std::uint32_t id, void *handle) { PmtThreadTable::instance().insert(id, handle); }
