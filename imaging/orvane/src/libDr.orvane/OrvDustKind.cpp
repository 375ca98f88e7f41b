/*
 * Fills a dust record with the engine's defaults and forwards settings files to the dust reader.
 */
#include "OrvDustKind.h"

#include <cstring>

#include "DRcontext.h"
#include "DRdustFrontEnd.h"
#include "orvDefectEngineDefaults.h"
#include "orvNoError.h"

OrvErrorPtr OrvDustKind::makeDefaults(Record &record) {
  // Cleared first, so that padding and members the engine leaves alone have known bytes in the
  // record's image.
  std::memset(&record, 0, sizeof record);
  // Mixed dust: the settings files start from light dust instead.
  if (const std::int32_t status = DustGetParameterSet(2, 1, &record); status != 0)
    return orvDefectEngineError("DustGetParameterSet", status, "OrvDustDPI::OrvDustDPI", dpiFile);
  return orvNoError;
}

std::int32_t OrvDustKind::readFile(const char *path, Record *record) { return readDustSettingsFile(path, record); }
