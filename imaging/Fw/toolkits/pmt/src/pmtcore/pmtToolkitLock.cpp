#include "pmtToolkitLock.h"

#include "DroskProcessWide.h"

namespace pmt_toolkit_lock {

DroskProcessWide<DroskMutex> lock;

}  // namespace pmt_toolkit_lock

DroskMutex &pmtToolkitLock() { return pmt_toolkit_lock::lock.get(); }
