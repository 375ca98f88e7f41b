// Internals of the defect correction kernel, shared with its tests.
#pragma once

#include <cstdint>

namespace ombrel {

class OmbrelEngineBase;

// What the calling thread hands its worker: everything needed to correct a
// run of region rows. Lives on the calling thread's stack until the worker
// has ended; the worker only reads it.
struct KernelWork {
  int32_t regionWidth;   // samples per region row
  int32_t rowCount;      // rows to correct
  int32_t rowStride;     // the frame's width: the step from one row to the next
  const OmbrelEngineBase *engine;
  const float *logTable;
  const float *factorTable;  // F: strong or weak by the frame's crosstalk
  uint16_t *plane[4];        // first sample of the rows in planes 0, 1, 2 and 3
  float kk;                  // effective crosstalk
  float g;                   // 1 / (1 − kk)
  float o;                   // clear level
  float threshold;           // T
  float clearInfrared;       // E = o / g: the infrared log code of clean film
  float slope;               // A
  float offset;              // B
  float topWeight;           // U
  int32_t firstRow;          // region row of the first row to correct
  int32_t regionHeight;      // rows of the whole region, for its edges
};

// Corrects the rows of a work record in row order, as the narrow (frame width
// 1999 or less) or the wide kernel does.
void correct_rows_narrow(const KernelWork &work);
void correct_rows_wide(const KernelWork &work);

// The kernel's frame width limit: wider frames take the wide rules.
constexpr int32_t kWideFrameWidth = 2000;

}  // namespace ombrel
