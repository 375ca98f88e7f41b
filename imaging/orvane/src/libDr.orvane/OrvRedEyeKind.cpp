/*
 * Gets the red-eye defaults by setting up detection in a local context and reading the set back
 * out, and forwards settings files to their reader.
 */
#include "OrvRedEyeKind.h"

#include <cstring>

#include "DRredEyeSettingsFile.h"
#include "orvDefectEngineDefaults.h"
#include "orvNoError.h"

OrvErrorPtr OrvRedEyeKind::makeDefaults(Record &record) {
  std::memset(&record, 0, sizeof record);
  // The engine's red-eye set-up leaves its default set in the context.
  const char *const function = "OrvRedEyeDPI::OrvRedEyeDPI";
  DRcontext context;
  // Has to come before RedEyeGetParameters, which reads the context prepared here; on failure the
  // record stays zero.
  if (OrvErrorPtr error = orvDefectInitDetect(context, kDRdefectRedEye, function, dpiFile); error != orvNoError)
    return error;
  if (const std::int32_t status = RedEyeGetParameters(&context, &record); status != 0)
    return orvDefectEngineError("RedEyeGetParameters", status, function, dpiFile);
  return orvNoError;
}

std::int32_t OrvRedEyeKind::readFile(const char *path, Record *record) { return readRedEyeSettingsFile(path, record); }
