#include "pmtLoadTranslationTables.h"

#include "DroskMutexLock.h"
#include "PmtAccessor.h"
#include "PmtTranslationTable.h"
#include "pmtQueueTranslationTable.h"
#include "pmtToolkitLock.h"

void pmtLoadTranslationTables() {
  DroskMutexLock hold(&pmtToolkitLock());
  std::vector<PmtPendingTranslationTable> &pending = pmtPendingTranslationTables();
  // A source leaves the queue once it is loaded: when a later one fails,
  // the next call starts at the failing one instead of adding the loaded
  // ones again, which would grow the table by them on every call.
  while (!pending.empty()) {
    const PmtPendingTranslationTable &request = pending.front();
    if (request.fromText) {
      pmtTranslationTable().loadFromString(request.name);
    } else if (request.name.equals("default")) {
      pmtTranslationTable().loadBuiltin();
    } else {
      PmtAccessor::load(request.name);
    }
    pending.erase(pending.begin());
  }
}
