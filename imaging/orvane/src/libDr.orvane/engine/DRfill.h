#ifndef KORVEL_DR_FILL_H
#define KORVEL_DR_FILL_H

// Filling defect pixels from the good pixels around them. Every kernel reads
// one image of three signed 16-bit planes and writes another of the same
// size, so the visiting order never changes the result within a pass.

#include "DRbitPlane.h"

#include <cstdint>

struct DRfillParams {
  int16_t* source;
  int16_t* target;
  int16_t lowBound, highBound;  // carried for the caller, not read
  DRbitPlane* mask;
  DRbitPlane* nextMask;
  DRbitPlane* usable;      // absent: a clear mask pixel is usable
  DRbitPlane* nextUsable;  // given together with usable
  int32_t width, height;
  int32_t windowWidth, windowHeight;
  int32_t minUsable;
  int32_t minUsableAtBorder;
  int32_t passes;
  int32_t visited;
  int32_t filled;
};

constexpr int32_t kDRlineDirections = 8;
constexpr int32_t kDRlineSteps = 256;

struct DRlineImage {
  int32_t width, height;
  int16_t* planes;
};

struct DRlineFillJob {
  DRlineImage target;
  DRlineImage source;
  const DRbitPlane* mask;
  int32_t width, height;
  uint16_t angleSteps;         // 16: eight directions
  int16_t stepsPerDirection;   // 256
  uint32_t lineLength;
  const int16_t* offsetsX;     // direction after direction, steps 1..N
  const int16_t* offsetsY;
  double scores[kDRlineDirections];
};

int32_t DRfillDirectional(const int16_t* source, int32_t width, int32_t height, int32_t excludedDirection,
                          const DRbitPlane* mask, int16_t* target);
int32_t DRfillInverseDistance(DRfillParams* params);
// The offset tables of the line fill; -1 when they could not be built.
int32_t DRlineFillTables(const int16_t** offsetsX, const int16_t** offsetsY);
// Prepares a job for the date repair's line fill (tables, 16 angle steps,
// 256 steps per direction).
int32_t DRlineFillJobInit(DRlineFillJob* job, int16_t* target, const int16_t* source, const DRbitPlane* mask,
                          int32_t width, int32_t height, uint32_t lineLength);
// The per-pixel callback of DRplaneForEach over the defect mask.
int32_t DRfillAlongLines(void* job, int32_t x, int32_t y);

#endif
