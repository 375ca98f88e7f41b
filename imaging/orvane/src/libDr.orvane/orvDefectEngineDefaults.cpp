/*
 * Runs a detection set-up on the caller's context and turns a nonzero engine status into an error
 * that carries the caller's function and file.
 */
#include "orvDefectEngineDefaults.h"

#include <string>

#include "orvNoError.h"

OrvErrorPtr orvDefectEngineError(const char *call, std::int32_t status, const char *function, const char *file) {
  try {
    return OrvError::createFromString(1, function, std::string("Can't ") + call + ", status = " + std::to_string(status),
                                      file, __LINE__);
  } catch (...) {
    // Composing the text can throw, for instance std::bad_alloc; the bare call name is then
    // reported without the status.
    return OrvError::create(1, function, call, file, __LINE__);
  }
}

OrvErrorPtr orvDefectInitDetect(DRcontext &context, std::int32_t defectType, const char *function,
                                const char *file) {
  const std::int32_t status = DRinitDetect(&context, 5, 10, 2, 12, 1, 2, 3, 4, 3, defectType, 0, kDRencodingRgb);
  if (status != 0) return orvDefectEngineError("DRinitDetect", status, function, file);
  return orvNoError;
}
