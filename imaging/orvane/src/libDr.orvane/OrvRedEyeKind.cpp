#include "OrvRedEyeKind.h"

#include <cstring>
#include <string>

#include "DRcontext.h"
#include "DRredEyeSettingsFile.h"
#include "orvNoError.h"

OrvErrorPtr OrvRedEyeKind::makeDefaults(Record &record) {
  std::memset(&record, 0, sizeof record);
  // The engine's red-eye set-up leaves its default set in the context.
  DRcontext context;
  std::int32_t status = DRinitDetect(&context, 5, 10, 2, 12, 1, 2, 3, 4, 3, kDRdefectRedEye, 0, kDRencodingRgb);
  if (status != 0)
    return OrvError::createFromString(1, "OrvRedEyeDPI::OrvRedEyeDPI",
                                      "Can't DRinitDetect, status = " + std::to_string(status), dpiFile, __LINE__);
  status = RedEyeGetParameters(&context, &record);
  if (status != 0)
    return OrvError::createFromString(1, "OrvRedEyeDPI::OrvRedEyeDPI",
                                      "Can't RedEyeGetParameters, status = " + std::to_string(status), dpiFile,
                                      __LINE__);
  return orvNoError;
}

std::int32_t OrvRedEyeKind::readFile(const char *path, Record *record) { return readRedEyeSettingsFile(path, record); }
