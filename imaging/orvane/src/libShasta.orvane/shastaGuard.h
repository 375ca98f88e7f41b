// The Shasta steps throw only IemError, and name themselves as its origin:
// an IemError from inside is thrown on with its type and text, anything
// else becomes "Caught non-IEM exception." ("Unspecified error").
#pragma once

#include "IemError.h"

template <class Body>
auto shastaGuard(const char *file, const char *function, Body &&body) -> decltype(body()) {
  try {
    return body();
  } catch (const IemError &error) {
    throw IemError(error.getErrorType(), error.message, file, __LINE__, function);
  } catch (...) {
    throw IemError(IemErrUnspecified, "Caught non-IEM exception.", file, __LINE__, function);
  }
}
