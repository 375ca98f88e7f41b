#include "OrvDateKind.h"

#include <cstring>

#include "DRcontext.h"
#include "DRdateSettingsFile.h"
#include "orvDefectEngineDefaults.h"
#include "orvNoError.h"

OrvErrorPtr OrvDateKind::makeDefaults(Record &record) {
  // Cleared first so that the four bytes after histSmoothDim are zero in
  // every byte image made from the record.
  std::memset(&record, 0, sizeof record);
  if (const std::int32_t status = DateGetParameterSet(&record); status != 0)
    return orvDefectEngineError("DateGetParameterSet", status, "OrvDateDPI::OrvDateDPI", dpiFile);
  return orvNoError;
}

std::int32_t OrvDateKind::readFile(const char *path, Record *record) { return readDateSettingsFile(path, record); }
