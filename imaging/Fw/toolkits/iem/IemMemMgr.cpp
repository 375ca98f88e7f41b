/*
 * Provides one shared manager per memory policy, each reached through its own accessor.
 */
#include "IemMemMgr.h"

#include "DroskProcessWide.h"

IemMemMgr::~IemMemMgr() = default;

namespace iem_mem_mgr {

// Makes the policy part of the type, so that a manager can be built without arguments.
template <std::int32_t policy>
struct Manager : IemMemMgr {
  Manager() : IemMemMgr(policy) {}
};

DroskProcessWide<Manager<IemMemMgr::kCopy>> copyManager;
DroskProcessWide<Manager<IemMemMgr::kBorrow>> borrowManager;
DroskProcessWide<Manager<IemMemMgr::kAdopt>> adoptManager;

}  // namespace iem_mem_mgr

// Returns a reference to the shared object, so callers must not delete it.
IemMemMgr &iemCopyMemMgr() { return iem_mem_mgr::copyManager.get(); }
IemMemMgr &iemBorrowMemMgr() { return iem_mem_mgr::borrowManager.get(); }
IemMemMgr &iemAdoptMemMgr() { return iem_mem_mgr::adoptManager.get(); }
