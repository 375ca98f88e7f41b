// Infrared dust and scratch removal ("ours"): the infrared plane shows what
// blocks light physically, since film dyes are nearly transparent to infrared;
// pixels where it dips below the clear-film level are repainted in the
// visible planes from their cleaner surroundings.
//
// One call repairs one frame and keeps no state. It is the export's dust
// removal when the emulated defect-correction library is not in use.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image.h"
#include "velmar_crosstalk.h"
#include "velmar_planes.h"
#include "velmar_repair.h"

namespace korvel {

struct VelmarResult {
  Image16 image;  // the repaired frame, same shape as the input
  Mask mask;      // 1 where a pixel was repaired
};

// The frame's image (rows × columns × channels, at least 3, channel 0 red),
// its infrared plane (same rows and columns), one noise value per image
// column (values of 1 or less change nothing) and the scan resolution in
// pixels per inch.
VelmarResult velmar_remove_defects(ImageOf<const std::uint16_t> image,
                                   ArrayView2<const std::uint16_t> infrared,
                                   std::span<const float> column_noise, std::int32_t resolution);

// ---- the steps, for tests ----

// Visible samples with the black offset of 300 removed, all channels.
Array3<float> visible_floats(ImageOf<const std::uint16_t> image);

struct RepairedPlanes {
  Array3<float> image;
  Mask mask;
};

// The core on float planes: detection, candidates and repair.
RepairedPlanes velmar_repair_planes(const Array3<float> &image, ArrayView2<const float> infrared,
                                    std::int32_t resolution, std::span<const float> column_factors,
                                    float clear_fraction);

// Per-column thresholds: (clamp(factor, 1, 4) − 1) × the threshold depth.
std::vector<float> column_thresholds(std::span<const float> column_factors, float clear_fraction);

// clamp((w − (Imin + thr[x])) × s + 1, 0.02, 1), w = b − 119.41015625.
Plane attenuation_map(ArrayView2<const float> minimum_infrared, std::span<const float> thresholds,
                      double clear_level);

// 1 where a < 1 and the pixel is not excluded by long deep runs 4 rows or 4
// columns away.
Mask candidate_mask(ArrayView2<const float> attenuation, ArrayView2<const float> corrected_infrared);

std::vector<DefectPixel> defect_pixels(ArrayView2<const std::uint8_t> candidates);

}  // namespace korvel
