#include "OrvDustKind.h"

#include <cstring>
#include <string>

#include "DRcontext.h"
#include "DRdustFrontEnd.h"
#include "orvNoError.h"

OrvErrorPtr OrvDustKind::makeDefaults(Record &record) {
  std::memset(&record, 0, sizeof record);
  // Mixed dust: the settings files start from light dust instead.
  const std::int32_t status = DustGetParameterSet(2, 1, &record);
  if (status != 0)
    return OrvError::createFromString(1, "OrvDustDPI::OrvDustDPI",
                                      "Can't DustGetParameterSet, status = " + std::to_string(status), dpiFile,
                                      __LINE__);
  return orvNoError;
}

std::int32_t OrvDustKind::readFile(const char *path, Record *record) { return readDustSettingsFile(path, record); }
