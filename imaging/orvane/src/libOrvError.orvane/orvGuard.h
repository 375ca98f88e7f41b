// The one place where the engine turns exceptions into errors, so that no
// exception ever leaves a method of the engine. A method passes its name, its
// source file and one line, and its body as a callable that returns the
// method's error handle.
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "DroskError.h"
#include "OrvError.h"
#include "orvFallbackError.h"
#include "orvPropagateError.h"

struct OrvGuardSite {
  const char *function;
  const char *file;
  std::int32_t line;
};

// The engine's four handlers: memory exhausted (202), a framework error
// (1, carrying the caught error's own text, with this method's context), a
// standard exception (6) and anything else (1).
template <class Body>
OrvErrorPtr orvGuard(const OrvGuardSite &site, Body &&body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc &) {
    return OrvError::create(202, site.function, "Caught bad_alloc.", site.file, site.line);
  } catch (const DroskError &caught) {
    OrvErrorPtr error =
        OrvError::create(1, caught.getComponent().c_str(), caught.what(), caught.getFileName(), caught.getLine());
    orvAddContext(error, site.function, " Caught DroskError exception. ", site.file, site.line);
    return error;
  } catch (const std::exception &caught) {
    try {
      return OrvError::createFromString(6, site.function, std::string(" Caught std::exception: ") + caught.what(),
                                        site.file, site.line);
    } catch (...) {
      return orvFallbackError();
    }
  } catch (...) {
    return OrvError::create(1, site.function, " Caught Unknown exception. ", site.file, site.line);
  }
}

// The shorter pair of handlers of the scene context: memory exhausted (202,
// where the method names it) and anything else as code 1 "Caught exception.".
template <class Body>
OrvErrorPtr orvGuardPlain(const OrvGuardSite &site, bool namesBadAlloc, Body &&body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc &) {
    return OrvError::create(namesBadAlloc ? 202 : 1, site.function,
                            namesBadAlloc ? "Caught bad_alloc." : "Caught exception.", site.file, site.line);
  } catch (...) {
    return OrvError::create(1, site.function, "Caught exception.", site.file, site.line);
  }
}

// The handlers of the engine's containers: every exception is code 7,
// "Got '<text>' error in Standard Template Library." for a standard
// exception and "Error in Standard Template Library." for any other.
template <class Body>
OrvErrorPtr orvGuardContainer(const OrvGuardSite &site, Body &&body) noexcept {
  try {
    return body();
  } catch (const std::exception &caught) {
    try {
      return OrvError::createFromString(
          7, site.function, std::string("Got '") + caught.what() + "' error in Standard Template Library.", site.file,
          site.line);
    } catch (...) {
      return orvFallbackError();
    }
  } catch (...) {
    return OrvError::create(7, site.function, "Error in Standard Template Library.", site.file, site.line);
  }
}
