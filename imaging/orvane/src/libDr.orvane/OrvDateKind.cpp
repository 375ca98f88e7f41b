#include "OrvDateKind.h"

#include <cstring>
#include <string>

#include "DRcontext.h"
#include "DRdateSettingsFile.h"
#include "orvNoError.h"

OrvErrorPtr OrvDateKind::makeDefaults(Record &record) {
  // Cleared first so that the four bytes after histSmoothDim are zero in
  // every byte image made from the record.
  std::memset(&record, 0, sizeof record);
  const std::int32_t status = DateGetParameterSet(&record);
  if (status != 0)
    return OrvError::createFromString(1, "OrvDateDPI::OrvDateDPI",
                                      "Can't DateGetParameterSet, status = " + std::to_string(status), dpiFile,
                                      __LINE__);
  return orvNoError;
}

std::int32_t OrvDateKind::readFile(const char *path, Record *record) { return readDateSettingsFile(path, record); }
