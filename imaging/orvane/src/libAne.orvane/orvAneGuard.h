// The noise-estimation capabilities' handlers: as the engine's, except that
// a framework error (the estimator's IemError above all) keeps its own
// code, message, source and line under the added context.
#pragma once

#include "DroskError.h"
#include "orvGuard.h"

template <class Body>
OrvErrorPtr orvAneGuard(const OrvGuardSite &site, Body &&body) noexcept {
  return orvGuard(site, [&]() -> OrvErrorPtr {
    try {
      return body();
    } catch (const std::bad_alloc &) {
      throw;
    } catch (const DroskError &caught) {
      OrvErrorPtr error =
          OrvError::create(caught.getCode(), site.function, caught.getMessage(), caught.getFileName(), caught.getLine());
      orvAddContext(error, site.function, " Caught DroskError exception. ", site.file, site.line);
      return error;
    }
  });
}
