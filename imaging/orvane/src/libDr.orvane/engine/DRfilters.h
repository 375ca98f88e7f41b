#ifndef KORVEL_DR_FILTERS_H
#define KORVEL_DR_FILTERS_H

// Background estimators of the detectors and the difference images built
// from picture and background. Images are three planes of signed 16-bit
// samples, plane after plane, row after row.

#include <cstdint>

// A running median over at most capacity values, kept in a caller-supplied
// block: this header followed by three arrays of capacity int32 entries.
// With m = count / 2 the value at rank m is a median, ranks below hold no
// larger and ranks above no smaller values, and for an even count rank m - 1
// holds the largest value of the lower part. The halves are not sorted.
struct DRrunningMedian {
  int32_t* values;    // one slot per value, first in first out from oldest
  int32_t capacity;
  int32_t count;
  int32_t* order;     // order[rank] = slot
  int32_t* position;  // position[slot] = rank
  int32_t oldest;
};

#if defined(__i386__)
static_assert(sizeof(DRrunningMedian) == 24, "median block header of the 32-bit engine");
#endif

inline int32_t DRmedianBlockSize(int32_t capacity) {
  return static_cast<int32_t>(sizeof(DRrunningMedian)) + 3 * capacity * static_cast<int32_t>(sizeof(int32_t));
}

int32_t DRmedianInit(void* block, int32_t capacity, int32_t count);
int32_t DRmedianReset(DRrunningMedian* m, int32_t count);
int32_t DRmedianStart(DRrunningMedian* m, int32_t* out);
int32_t DRmedianGrow(DRrunningMedian* m, int32_t value, int32_t* out);
int32_t DRmedianShrink(DRrunningMedian* m, int32_t* out);
int32_t DRmedianSlide(DRrunningMedian* m, int32_t value, int32_t* out);

int32_t DRmedianFilter(const int16_t* source, int32_t width, int32_t height, DRrunningMedian* median, int32_t window,
                       int32_t direction, int16_t* target);
int32_t DRboxFilter(const int16_t* source, int32_t width, int32_t height, int32_t horizontalWindow,
                    int32_t verticalWindow, int16_t* intermediate, int16_t* target);
int32_t DRmaskedModeFilter(const int16_t* source, const int16_t* mask, int32_t width, int32_t height, int32_t window,
                           int32_t sampleCount, int32_t histogramSize, int32_t* histogram0, int32_t* histogram1,
                           int32_t* histogram2, int16_t* target);
int32_t DRabsDifference(const int16_t* a, const int16_t* b, int32_t width, int32_t height, int32_t offset,
                        int32_t low, int32_t high, int16_t* target);
int32_t DRscaledDifference(const int16_t* a, const int16_t* b, int32_t width, int32_t height, double gain,
                           int32_t offset, int32_t low, int32_t high, int16_t* target);

#endif
