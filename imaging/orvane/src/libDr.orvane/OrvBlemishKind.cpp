#include "OrvBlemishKind.h"

#include <cstring>
#include <string>

#include "DRblemishFrontEnd.h"
#include "DRcontext.h"
#include "orvNoError.h"

OrvErrorPtr OrvBlemishKind::makeDefaults(Record &record) {
  std::memset(&record, 0, sizeof record);
  DRcontext context;
  std::int32_t status = DRinitDetect(&context, 5, 10, 2, 12, 1, 2, 3, 4, 3, kDRdefectBlemish, 0, kDRencodingRgb);
  if (status != 0)
    return OrvError::createFromString(1, "OrvBlemishDPI::OrvBlemishDPI",
                                      "Can't DRinitDetect, status = " + std::to_string(status), dpiFile, __LINE__);
  status = BlemishGetParameterSet(&record);
  if (status != 0)
    return OrvError::createFromString(1, "OrvBlemishDPI::OrvBlemishDPI",
                                      "Can't BlemishGetParameterSet, status = " + std::to_string(status), dpiFile,
                                      __LINE__);
  return orvNoError;
}

std::int32_t OrvBlemishKind::readFile(const char *path, Record *record) { return readBlemishSettingsFile(path, record); }
