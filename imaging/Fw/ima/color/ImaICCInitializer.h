// The calls every user of the colour-management library makes: `acquire`
// and `release` around the life of any object holding library resources,
// `initializeThread` and `terminateThread` around every library call on
// the calling thread. The first use starts the library on an initialiser
// thread of its own; the last release ends it there and returns once it
// has ended.
#pragma once

#include "ImaICCInitializerData.h"
#include "TamsorCms.h"

namespace ImaICCInitializer {

// The process's record, made on first use.
ImaICCInitializerData &sharedData();
// Begins one use. When the initialiser thread cannot be started, throws
// the thread's DroskError and the use is not counted.
void acquire();
// Ends one use; a release without a use does nothing.
void release();
// acquire, then registers the calling thread unless it is already
// registered (nesting is counted).
void initializeThread();
// Undoes one initializeThread of the calling thread, then release; without
// one, ImaError 10 "mismatched call to terminate use of ICC library".
void terminateThread();
// The library context, 0 while the library is down or failed to start.
JxHandle context();

// The names the colour engine uses.
inline void initialize() { acquire(); }
inline void terminate() { release(); }
inline JxHandle getHandle() { return context(); }

}  // namespace ImaICCInitializer
