/*
 * Decides from the cheapest test to the dearest, so the context's record is fetched only when
 * neither window nor the force flag has settled it. A record that cannot be had means no
 * reduction.
 */
#include "orvExposureTriage.h"

#include <cstdint>
#include <cstring>

#include "OrvCoreMisc.h"

bool orvExposureTriage(const OrvSceneContextPtr &context, const OrvExposureWindows &windows, float stopExposure,
                       bool force) {
  if (windows.minHighStopExposure < stopExposure && stopExposure < windows.maxHighStopExposure) return true;
  if (windows.maxLowStopExposure < stopExposure && stopExposure < windows.minLowStopExposure) return true;
  if (force) return true;
  unsigned char record[1100];
  if (OrvCoreMisc::getIxInformation(context, record) != 1) return false;
  std::int32_t word = 0;
  std::memcpy(&word, record + 268, sizeof word);
  return word == 3;
}
