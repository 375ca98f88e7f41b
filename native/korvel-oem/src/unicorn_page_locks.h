// The emulator's page locks, which a single-threaded engine does not need.
//
// Unicorn 2.0 marks every writable guest page as one whose stores must be
// checked for translated code (it keeps no dirty bits), and before each
// check it gathers the "locks" of the pages written in a freshly allocated
// tree that it frees again: two allocations and a tree per guest store,
// some 40 % of an emulated run. Unicorn runs one processor on one thread,
// so the locks guard nothing. This module defines the two lock routines of
// the engine's x86 build in the program, which the engine's own calls then
// reach (they go through its symbol table): the gathering becomes a token,
// and the check itself, which throws away translated code that a store
// overwrites, runs as before. For an engine other than 2.0 they hand each
// call on to the engine's own routines.
#pragma once

namespace korvel {

// Whether the engine's lock routines are the program's tokens (a 2.0
// engine) rather than its own.
bool unicorn_page_locks_skipped();

}  // namespace korvel
