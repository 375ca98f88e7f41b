#ifndef KORVEL_DR_DATE_LOCATE_H
#define KORVEL_DR_DATE_LOCATE_H

// Finding a camera's date imprint: one imprint plane folded from the display
// bands, a band of text found from a smoothed projection profile with a
// falling threshold, and the mask of imprint pixels inside that band.

#include "DRbitPlane.h"
#include "DRsettings.h"

#include <cstdint>

int32_t DRdateBandsPlain(const int16_t* display, int32_t width, int32_t height, const DRdateSettings* settings,
                         int16_t* target);
// work: two planes of width x height samples.
int32_t DRdateBandsContrast(const int16_t* display, int32_t width, int32_t height, const DRdateSettings* settings,
                            int16_t* work, int16_t* target);
// profiles: two arrays of max(width, height) entries. bandFound (optional)
// receives 1 when a text band was found; without one the mask is left empty,
// so that a picture without a date is never repaired.
int32_t DRdateLocate(const int16_t* imprint, int32_t width, int32_t height, int32_t* profiles,
                     const DRdateSettings* settings, DRbitPlane* mask, int32_t* bandFound);
int32_t DRthresholdPlane(const int16_t* plane, int32_t width, int32_t height, int32_t threshold, DRbitPlane* mask);

#endif
