// Image operations of the red-eye detector on plain images: bilinear
// resizing, borders, the red top-hat that makes red pupils stand out, grey
// morphology, smoothing, peak suppression, a bounding box, sample-wise
// combinations and quarter turns of eye templates. Positions are 1-based.
//
// `fast` selects the variants the processor's vector unit suits; they give
// the plain result except the resize, which may differ by one.
#pragma once

#include <cstdint>

#include "JImage.h"

class RE_Parameters;

// A new image of that size, same planes and maximum, corners aligned; null
// for a size below 1 or when it cannot be made. A size of 1 takes the first
// row or column.
template <class Sample>
JImage<Sample> *RE_Resize(const JImage<Sample> &image, std::int32_t width, std::int32_t height, bool fast);

// A new image of width (right + width - left) and height (bottom + height -
// top), the source's column 1 at column 1 - left and row 1 at row 1 - top,
// the rest `fill`; null for an empty result.
template <class Sample>
JImage<Sample> *RE_Pad_Or_Crop(const JImage<Sample> &image, std::int32_t left, std::int32_t right, std::int32_t top,
                               std::int32_t bottom, Sample fill);

// The image becomes itself resized and padded by `pad` zeros on every side.
// 0, or -1 when a step fails (the image is then left as it was).
std::int32_t RE_Resize_And_Pad(JImage16 &image, std::int32_t width, std::int32_t height, std::int32_t pad, bool fast);

// max(0, red - max(green, blue)) in a new one-plane image; null without
// three planes.
JImage16 *RE_Redness(const JImage16 &image, bool fast);

// Dilation then erosion (closing), or erosion then dilation (opening), of
// one plane in place; the second step is skipped when the first returned
// non-zero (a 1 x 1 or empty window).
template <class Sample>
std::int32_t RE_Closing(JImage<Sample> &image, std::int32_t w, std::int32_t h, std::int32_t plane);
template <class Sample>
std::int32_t RE_Opening(JImage<Sample> &image, std::int32_t w, std::int32_t h, std::int32_t plane);

// The red details narrower than the opening window, in a new one-plane
// image; null on failure.
JImage16 *RE_Red_Top_Hat(const JImage16 &image, std::int32_t closeWidth, std::int32_t openWidth,
                         std::int32_t maxValue, bool fast);
JImage16 *RE_Red_Top_Hat(const JImage16 &image, const RE_Parameters &parameters);

// 3 x 3 binomial filter of one plane in place; the border stays.
void RE_Binomial_Smooth(JImage16 &image, std::int32_t plane);

// Samples below the maximum of the n x n window around them become 0 (the
// outside counts as 0). 0, or -1 when memory fails.
std::int32_t RE_Suppress_Peaks(JImage16 &image, std::int32_t n, std::int32_t plane);

// a = max(0, a - b) per sample of one plane; -1 when the sizes differ.
std::int32_t RE_Difference(JImage16 &a, const JImage16 &b, std::int32_t plane, bool fast);
// a = max(a, b) per sample of one plane; -1 when the sizes differ.
std::int32_t RE_Maximum_Merge(JImage8 &a, const JImage8 &b, std::int32_t plane);

struct RE_Box {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
};
// The box of the non-zero samples of plane 1; all 0 when there are none.
RE_Box RE_Bounding_Box(const JImage8 &image);

// A 16-bit copy with the same samples and maximum, or null.
JImage16 *RE_Widen(const JImage8 &image);
void RE_Name(JImage8 &image, const char *text);
void RE_Name(JImage16 &image, const char *text);

// New images h wide and w high: (r, k) to (k, h - r + 1) for the quarter
// turn and to (w - k + 1, r) for the other one; null on failure.
JImage8 *RE_Quarter_Turn(const JImage8 &image);
JImage8 *RE_Other_Quarter_Turn(const JImage8 &image);
// In place: (r, k) to (h - r + 1, w - k + 1).
void RE_Half_Turn(JImage8 &image);

extern template JImage8 *RE_Resize(const JImage8 &, std::int32_t, std::int32_t, bool);
extern template JImage16 *RE_Resize(const JImage16 &, std::int32_t, std::int32_t, bool);
extern template JImage8 *RE_Pad_Or_Crop(const JImage8 &, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                        std::uint8_t);
extern template JImage16 *RE_Pad_Or_Crop(const JImage16 &, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                         std::int16_t);
extern template std::int32_t RE_Closing(JImage8 &, std::int32_t, std::int32_t, std::int32_t);
extern template std::int32_t RE_Closing(JImage16 &, std::int32_t, std::int32_t, std::int32_t);
extern template std::int32_t RE_Opening(JImage8 &, std::int32_t, std::int32_t, std::int32_t);
extern template std::int32_t RE_Opening(JImage16 &, std::int32_t, std::int32_t, std::int32_t);
