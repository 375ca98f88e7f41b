// The emulator's checks of guest stores for overwritten code, made cheap.
//
// Unicorn 2.0 marks every writable guest page as one whose stores must be
// checked for translated code (it keeps no dirty bits), so every guest
// store leaves the translated code for the engine's slow path: its memory
// region look-up, its page look-up and, before each check, the "locks" of
// the pages written gathered in a freshly allocated tree that it frees
// again. This module defines engine routines of its x86 build in the
// program, which the engine's own calls then reach (they go through its
// symbol table):
// - the two lock routines: unicorn runs one processor on one thread, so
//   the locks guard nothing and the gathering becomes a token;
// - translation: the program records, per processor, the pages that ever
//   held translated code (a block's page and the next one, into which it
//   may run), and a page that comes to hold code loses its translation
//   entries;
// - the making of a translation entry: where linear and physical address
//   agree (paging off) and the page never held translated code, the entry
//   loses the store check, so that stores to it run in translated code.
// Stores to pages that hold code keep the engine's check, which throws
// away the code a store overwrites. This relies on the program mapping all
// guest memory writable and installing no memory hooks (both would be
// served on the slow path). For an engine other than 2.0 every routine
// hands each call on to the engine's own. The engine finds the routines
// among the dynamic symbols only: a shared library that holds this module
// exports them (native/src/exports.map).
#pragma once

namespace korvel {

// Whether the engine's lock routines are the program's tokens and its
// store checks are skipped on pages without code (a 2.0 engine) rather
// than the engine's own.
bool unicorn_page_locks_skipped();

}  // namespace korvel
