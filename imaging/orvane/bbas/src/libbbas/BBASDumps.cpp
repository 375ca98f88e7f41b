// The filter's intermediate results handed to its debug handler. The
// handler's statuses are not the filter's concern: a dump that cannot be
// written leaves the sharpening as it is.
#include "BBAS.h"
#include "IemType.h"
#include "iemConvert.h"
#include "timesOpsGen.h"

void BBAS::dumpImage(const IemImage &image, const char *name) const {
  if (debugHandler != nullptr) debugHandler->writeImage(image, name);
}

void BBAS::dumpPlane(const IemPlane &plane, const char *name) const {
  if (debugHandler != nullptr) debugHandler->writePlane(plane, name);
}

void BBAS::dumpBytes(const IemPlane &plane, const char *name) const {
  if (debugHandler != nullptr) debugHandler->writePlane(iemConvert(plane, IemElement<unsigned char>::type), name);
}

void BBAS::dumpScaled(const IemPlane &plane, const char *name) const {
  if (debugHandler != nullptr) debugHandler->writePlane(iemConvert(plane * 255.0, IemElement<short>::type), name);
}

void BBAS::dumpArray(const std::vector<double> &values, const char *name) const {
  if (debugHandler != nullptr)
    debugHandler->writeTArray(static_cast<std::int32_t>(values.size()), values.data(), 0, 1, name);
}
