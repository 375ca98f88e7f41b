/*
 * Declares the pixel transfers, colour conversions and sample remappings, which all report through
 * a status code except the tone table accessor. The single-colour conversions with three inputs
 * and three outputs fit the hook parameter of DRtransformPixels, those with explicit ranges fit
 * DRcolour7. Buffer sizes are not passed or checked, so the caller allocates three full planes
 * wherever an image is expected.
 */
#ifndef KORVEL_DR_PIXELS_H
#define KORVEL_DR_PIXELS_H

// Copies between the caller's image and the engine's working images (three
// planes of signed 16-bit samples, plane after plane, row after row), and the
// colour conversions the engine knows.

#include "DRcontext.h"

#include <cstdint>

using DRcolour7 = int32_t (*)(int32_t low, int32_t high, int32_t, int32_t, int32_t, int32_t outLow, int32_t outHigh,
                              int32_t*, int32_t*, int32_t*);

// Valid indices run from 0 to 1836; DRyccToDisplay clamps to this last index.
constexpr int32_t kDRtoneTableSize = 1837;
const int16_t* DRtoneTable();

// targetX and targetY place the rectangle in a working image of targetWidth by targetHeight;
// sourceX and sourceY count in the caller's image.
int32_t DRimportRect(DRcontext* context, int16_t* target, int32_t targetX, int32_t targetY, int32_t targetWidth,
                     int32_t targetHeight, const void* pixels, int32_t sourceX, int32_t sourceY, int32_t width,
                     int32_t rows);
// target must have room for the region enlarged by margin on all four sides, in each of three
// planes.
int32_t DRimportRegion(DRcontext* context, const void* pixels, int32_t margin, int16_t* target);
// image is not const because an encoding with a conversion overwrites it.
int32_t DRexportRect(DRcontext* context, void* pixels, int32_t targetX, int32_t targetY, int16_t* image,
                     int32_t sourceX, int32_t sourceY, int32_t workWidth, int32_t workHeight, int32_t width,
                     int32_t rows);

int32_t DRyccToRgb(int32_t y, int32_t c1, int32_t c2, int32_t* r, int32_t* g, int32_t* b);
int32_t DRrgbToYcc(int32_t r, int32_t g, int32_t b, int32_t* y, int32_t* c1, int32_t* c2);
int32_t DRyccToDisplay(int32_t y, int32_t c1, int32_t c2, int32_t* r, int32_t* g, int32_t* b);
int32_t DRrgbToDisplay(int32_t r, int32_t g, int32_t b, int32_t* rd, int32_t* gd, int32_t* bd);
// Hue starts at blue here and in DRhslToRgb, but at red in DRrgbToHueLightSat, so the scales must
// not be mixed.
int32_t DRrgbToHsl(int32_t low, int32_t high, int32_t r, int32_t g, int32_t b, int32_t outLow, int32_t outHigh,
                   int32_t* h, int32_t* l, int32_t* s);
int32_t DRhslToRgb(int32_t low, int32_t high, int32_t h, int32_t l, int32_t s, int32_t outLow, int32_t outHigh,
                   int32_t* r, int32_t* g, int32_t* b);
int32_t DRrgbToHueLightSat(int32_t low, int32_t high, int32_t r, int32_t g, int32_t b, int32_t outLow,
                           int32_t outHigh, int32_t* h, int32_t* l, int32_t* s);

// At least one of the two functions must be given, otherwise the call returns kDRbadArgument.
int32_t DRtransformPixels(int32_t inLow, int32_t inHigh, const int16_t* image, int32_t width, int32_t height,
                          DRcolourHook convert3, DRcolour7 convert7, int32_t outLow, int32_t outHigh,
                          int16_t* target);
int32_t DRlinearMap(int32_t inLow, int32_t inHigh, const int16_t* samples, int32_t count, int32_t outLow,
                    int32_t outHigh, int16_t* target);
int32_t DRlinearMap3(int32_t inLow, int32_t inHigh, const int16_t* image, int32_t width, int32_t height,
                     int32_t outLow, int32_t outHigh, int16_t* target);
// high is exclusive: a shifted sample wraps to low when it reaches high.
int32_t DRshiftCyclic(const int16_t* samples, int32_t count, int32_t shift, int32_t low, int32_t high,
                      int16_t* target);
int32_t DRscaleFromZero(const int16_t* samples, int32_t count, double scale, int32_t offset, int16_t* target);
int32_t DRstretchFromLow(const int16_t* samples, int32_t count, int32_t low, double scale, int16_t* target);
int32_t DRminMax(const int16_t* samples, int32_t count, int32_t* min, int32_t* max);
// Each pair receives the extremes of one plane.
int32_t DRminMax3(const int16_t* image, int32_t width, int32_t height, int32_t* min0, int32_t* max0, int32_t* min1,
                  int32_t* max1, int32_t* min2, int32_t* max2);

// The scratch detection's sample-plane fills: one value per plane over the
// whole planes, or over a rectangle (left, top, width, height) of them.
int32_t DRfillPlanes3(int16_t* image, int32_t width, int32_t height, int16_t v0, int16_t v1, int16_t v2);
int32_t DRfillRect3(int16_t* image, int32_t width, int32_t height, const int32_t* rect, int16_t v0, int16_t v1,
                    int16_t v2);

#endif
