// Colour classes of a reduced picture by its L, S, T histogram: the
// strongest smoothed local maxima of the histogram become the classes, every
// occupied cell takes its nearest class and every pixel its cell's class.
// The skin-region selection runs it for its colour maps; the component
// labelling that follows splits the classes into regions.
#pragma once

#include <cstdint>

#include "JImage.h"
#include "RE_Array3D.h"

class RE_SegmentLST {
 public:
  // What the segmentation takes from the red-eye parameter set.
  struct Parameters {
    double L_scale = 1.0, S_scale = 1.0, T_scale = 1.0;  // bin widths
    double MinPeakPixels = 0.0;  // smallest smoothed peak count per unit of kernel weight
    std::int32_t MaxNoPeaks = 1000;
    // Bins four pixels at a time (Bin_Pixels_Fast).
    std::int16_t UseMMX = 0;
  };
  // The extremes of the three planes, measured while the image was made.
  struct Extremes {
    std::int32_t Lmin = 0, Lmax = 0, Smin = 0, Smax = 0, Tmin = 0, Tmax = 0;
  };

  // A new one-plane 16-bit label map (0 for colours far from every class),
  // or null when an image or table cannot be made or a scale is not
  // positive. Fixed-point bins when the scales and extremes allow them,
  // else the real-valued form.
  static JImage16 *Segment_LST(const JImage16 &lst, const Extremes &extremes, const Parameters &parameters);
  static JImage16 *Segment_LST_Real(const JImage16 &lst, const Parameters &parameters, const Extremes &extremes);

  // The fixed-point bin factor of a scale and the bin of a value.
  static std::int32_t Bin_Factor(double scale) { return static_cast<std::int32_t>(16384.0 / scale + 0.5); }
  static std::int32_t Bin(std::int32_t value, std::int32_t factor);

  // Each pixel's histogram cell into `bins` and its count into the
  // histogram (bins 0.. of each axis, fixed-point form).
  static void Bin_Pixels(const JImage16 &lst, const Extremes &extremes, std::int32_t qL, std::int32_t qS,
                         std::int32_t qT, JImage32 &bins, RE_Array3D &histogram);
  // The same four pixels at a time in packed lanes: the same cells and
  // counts.
  static void Bin_Pixels_Fast(const JImage16 &lst, const Extremes &extremes, std::int32_t qL, std::int32_t qS,
                              std::int32_t qT, JImage32 &bins, RE_Array3D &histogram);
  // Each pixel's label: the value of its cell in the assigned histogram.
  static void Label_Pixels(const JImage32 &bins, const RE_Array3D &histogram, JImage16 &labels);

 private:
  // Smooth, peaks and assignment; false when out of memory.
  static bool Classify(RE_Array3D &histogram, const Parameters &parameters, std::int32_t &classes);
};
