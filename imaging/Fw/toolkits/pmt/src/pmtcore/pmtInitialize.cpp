#include "pmtInitialize.h"

#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "pmtQueueTranslationTable.h"
#include "pmtToolkitLock.h"

namespace pmt_initialize {

struct State {
  bool built = false;
};

DroskProcessWide<State> state;

}  // namespace pmt_initialize

std::int32_t pmtInitialize() {
  DroskMutexLock hold(&pmtToolkitLock());
  pmt_initialize::State &state = pmt_initialize::state.get();
  if (!state.built) {
    state.built = pmtBuildBuiltInDefinition();
    pmtQueueTranslationTable("default", ptstring<char>());
  }
  return state.built ? 0 : -1;
}
