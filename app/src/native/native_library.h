// The thirteen functions of the native library korvel_invert, bound with
// QLibrary on first use and kept for the rest of the program.
#pragma once

#include <QString>

#include "korvel_invert.h"

namespace korvel::native {

struct Bindings {
  decltype(&::pf_open) open = nullptr;
  decltype(&::pf_frame) frame = nullptr;
  decltype(&::pf_export) exportFrames = nullptr;
  decltype(&::pf_set_engine) setEngine = nullptr;
  decltype(&::pf_preview) preview = nullptr;
  decltype(&::pf_scan_preview) scanPreview = nullptr;
  decltype(&::pf_pick_neutral) pickNeutral = nullptr;
  decltype(&::pf_set_colour_lock) setColourLock = nullptr;
  decltype(&::pf_last_error) lastError = nullptr;
  decltype(&::pf_free_string) freeString = nullptr;
  decltype(&::pf_free_bytes) freeBytes = nullptr;
  decltype(&::pf_follow) follow = nullptr;
  decltype(&::pf_close) close = nullptr;
};

// The environment variable that names the library file for development.
inline constexpr const char *kLibraryVariable = "KORVEL_NATIVE_LIBRARY";

// The bindings, loading the library when this is the first use. Throws
// KorvelError when the library cannot be loaded.
const Bindings &bindings();

// The bindings when the library has been loaded already, otherwise null.
const Bindings *loadedBindings();

// The function pointer of a binding; NativeFault when the library does not
// export that symbol.
template <class F>
F need(F function, const char *symbol);

[[noreturn]] void missingSymbol(const char *symbol);

template <class F>
F need(F function, const char *symbol) {
  if (function == nullptr) missingSymbol(symbol);
  return function;
}

}  // namespace korvel::native
