// How each pedestal-filter routine passes failures on: an IemError again
// with the same type and text under the routine's source file, an image
// graph error as "Unspecified error" with its text, anything else as
// "Unspecified error" "Caught non-IEM exception.".
#pragma once

#include "ImaError.h"
#include "IemError.h"

template <class Body>
void pfdGuard(const char *file, Body &&body) {
  try {
    body();
  } catch (const IemError &caught) {
    throw IemError(caught.getErrorType(), caught.DroskError::getMessage(), file, __LINE__);
  } catch (const ImaError &caught) {
    throw IemError(IemErrUnspecified, caught.getMessage(), file, __LINE__);
  } catch (...) {
    throw IemError(IemErrUnspecified, "Caught non-IEM exception.", file, __LINE__);
  }
}
