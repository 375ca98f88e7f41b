/*
 * Supplies blemish records, either with the engine's defaults or from a settings file. Defaults
 * need the detection set up first; whichever step fails ends the work with its error.
 */
#include "OrvBlemishKind.h"

#include <cstring>

#include "DRblemishFrontEnd.h"
#include "orvDefectEngineDefaults.h"
#include "orvNoError.h"

OrvErrorPtr OrvBlemishKind::makeDefaults(Record &record) {
  std::memset(&record, 0, sizeof record);
  const char *const function = "OrvBlemishDPI::OrvBlemishDPI";
  DRcontext context;
  // On failure the engine is not asked for its parameters, and the record stays cleared.
  if (OrvErrorPtr error = orvDefectInitDetect(context, kDRdefectBlemish, function, dpiFile); error != orvNoError)
    return error;
  if (const std::int32_t status = BlemishGetParameterSet(&record); status != 0)
    return orvDefectEngineError("BlemishGetParameterSet", status, function, dpiFile);
  return orvNoError;
}

std::int32_t OrvBlemishKind::readFile(const char *path, Record *record) { return readBlemishSettingsFile(path, record); }
