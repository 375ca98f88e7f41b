#include "pmtLoadTranslationTables.h"

#include "DroskMutexLock.h"
#include "PmtAccessor.h"
#include "PmtTranslationTable.h"
#include "pmtQueueTranslationTable.h"
#include "pmtToolkitLock.h"

void pmtLoadTranslationTables() {
  DroskMutexLock hold(&pmtToolkitLock());
  std::vector<PmtPendingTranslationTable> &pending = pmtPendingTranslationTables();
  for (const PmtPendingTranslationTable &request : pending) {
    if (request.fromText) {
      pmtTranslationTable().loadFromString(request.name);
    } else if (request.name.equals("default")) {
      pmtTranslationTable().loadBuiltin();
    } else {
      PmtAccessor::load(request.name);
    }
  }
  pending.clear();
}
