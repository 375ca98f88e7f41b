// The toolkit lock: serialises initialisation, definition loading, instance
// parsing and the pending translation tables; its holder may take it again.
// Taken before the translation table's lock, which is taken before any
// dictionary's.
#pragma once

#include "DroskMutex.h"

DroskMutex &pmtToolkitLock();
