#include "OrvScratchKind.h"

#include <cstring>

#include "DRscratchFrontEnd.h"
#include "orvDefectEngineDefaults.h"
#include "orvNoError.h"

OrvErrorPtr OrvScratchKind::makeDefaults(Record &record) {
  std::memset(&record, 0, sizeof record);
  // The engine is asked only whether it can set up scratch detection; the
  // values are this class's own, which differ from the engine's in the
  // light threshold and adaptation, the filter size and the average ratio.
  DRcontext context;
  if (OrvErrorPtr error = orvDefectInitDetect(context, kDRdefectScratch, "OrvScratchDPI::OrvScratchDPI", dpiFile);
      error != orvNoError)
    return error;
  record.type = 3;
  record.angle = 0.0f;
  record.thickness = 4;
  record.length = 10;
  record.stdDev = 3.0f;
  record.stdDevLo = 3.0f;
  record.stdDevHi = 5.0f;
  record.dilationFactor = 3;
  record.darkThreshold = 200;
  record.lightThreshold = 200;
  record.darkAdaptation = 99;
  record.lightAdaptation = 200;
  record.filterSize = 11;
  record.avgRatio = 0.4f;
  record.fixMode = 2;
  record.erosionWidth = 5;
  record.erosionHeight = 5;
  record.nErosionPixels = 6;
  return orvNoError;
}

std::int32_t OrvScratchKind::readFile(const char *path, Record *record) { return readScratchSettingsFile(path, record); }
