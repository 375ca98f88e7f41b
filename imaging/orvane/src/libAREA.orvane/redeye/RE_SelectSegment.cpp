#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>

#include "RE_DetectorImage.h"
#include "RE_Parameters.h"
#include "RE_Round.h"
#include "RE_Select.h"
#include "labelRegionsBySize.h"

namespace RE_SelectSegment_file {

// 65536 / sqrt 3, 65536 / sqrt 2 and 65536 / sqrt 6: the axes in 16.16
// fixed point.
constexpr double kL = 37837.22724161132;
constexpr double kS = 46340.95001184158;
constexpr double kT = 26754.95996383973;

// The "segmented" debug images are numbered across pictures, one count per
// pixel type.
std::atomic<std::int32_t> segmentedCount8{0};
std::atomic<std::int32_t> segmentedCount16{0};

std::int16_t toSample(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX));
}

// Each sample is the 2 x 2 block's mean (truncated) doubled, so the fast
// conversion keeps one more bit.
JImage16 *reduceDoubled(const JImage16 &picture) {
  JImage16 *out = JImage16::create("reduced", picture.width / 2, picture.height / 2, 3, picture.maxValue);
  if (out == nullptr) return nullptr;
  for (std::int32_t p = 1; p <= 3; ++p)
    for (std::int32_t y = 1; y <= out->height; ++y) {
      const std::int16_t *a = picture.row(2 * y - 1, p);
      const std::int16_t *b = picture.row(2 * y, p);
      std::int16_t *target = out->row(y, p);
      for (std::int32_t x = 0; x < out->width; ++x) {
        const std::int32_t sum = std::min<std::int32_t>(a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1], 0xFFFF);
        target[x] = static_cast<std::int16_t>((sum >> 2) << 1);
      }
    }
  return out;
}

// One-byte labels for the kept maps: the clamped form saturates, the plain
// one keeps the low byte.
std::uint8_t labelByte(std::int16_t v, bool clamp) {
  if (clamp) return static_cast<std::uint8_t>(std::clamp<std::int32_t>(v, 0, 255));
  return static_cast<std::uint8_t>(v & 0xFF);
}

// The kept maps hold labels in bytes.
JImage8 *narrowLabels(const JImage16 &map, bool clamp) {
  JImage8 *narrow = JImage8::create(map.name, map.width, map.height, 1, 255);
  if (narrow == nullptr) return nullptr;
  for (std::int32_t i = 0; i < map.planeSamples; ++i) narrow->samples[i] = labelByte(map.samples[i], clamp);
  return narrow;
}

}  // namespace RE_SelectSegment_file

void RE_Select::LST_Convert(JImage16 &image, std::int32_t maxValue, bool doubled, RE_SegmentLST::Extremes &e) {
  using RE_SelectSegment_file::toSample;
  const double k = 255.0 / maxValue;
  const std::int64_t fL = RE_Round(k * RE_SelectSegment_file::kL), fS = RE_Round(k * RE_SelectSegment_file::kS),
                     fT = RE_Round(k * RE_SelectSegment_file::kT);
  e.Lmin = e.Smin = e.Tmin = 32767;
  e.Lmax = e.Smax = e.Tmax = -32767;
  std::int16_t *r = image.plane(1), *g = image.plane(2), *b = image.plane(3);
  for (std::int32_t i = 0; i < image.planeSamples; ++i) {
    const std::int64_t R = r[i], G = g[i], B = b[i];
    std::int64_t l, s, t;
    if (doubled) {
      l = (((R + G + B) * fL >> 16) + 1) >> 1;
      s = (((R - B) * fS >> 16) + 1) >> 1;
      t = (((R + B - 2 * G) * fT >> 16) + 1) >> 1;
    } else {
      l = (fL * (R + G + B) + 32768) >> 16;
      s = (fS * (R - B) + 32768) >> 16;
      t = (fT * (R + B - 2 * G) + 32768) >> 16;
    }
    r[i] = toSample(l);
    g[i] = toSample(s);
    b[i] = toSample(t);
    e.Lmin = std::min<std::int32_t>(e.Lmin, r[i]);
    e.Lmax = std::max<std::int32_t>(e.Lmax, r[i]);
    e.Smin = std::min<std::int32_t>(e.Smin, g[i]);
    e.Smax = std::max<std::int32_t>(e.Smax, g[i]);
    e.Tmin = std::min<std::int32_t>(e.Tmin, b[i]);
    e.Tmax = std::max<std::int32_t>(e.Tmax, b[i]);
  }
}

bool RE_Select::LST_In_Range(const RE_SegmentLST::Extremes &e, std::int32_t maxValue, std::int32_t nominal) {
  const double k = 255.0 / maxValue;
  // The axes' extents for the two pixel types, as the trained tables had
  // them; other maxima by the same formulas.
  double l = nominal * std::sqrt(3.0), s = nominal / std::sqrt(2.0), t = nominal * std::sqrt(2.0 / 3.0);
  if (nominal == 4095) l = 7092.748056994554, s = 2895.602268958912, t = 3343.5534988990385;
  if (nominal == 255) l = 441.6729559300638, s = 180.31222920256963, t = 208.20662813657015;
  const auto bound = [k](double v) { return static_cast<std::int32_t>(k * v + 0.5); };
  return e.Lmin >= 0 && e.Lmax <= bound(l) && e.Smin >= bound(-s) && e.Smax <= bound(s) && e.Tmin >= bound(-t) &&
         e.Tmax <= bound(t);
}

std::int32_t RE_Select::Segment_Skin(const JImage16 &picture, RE_SkinRegion *regions, std::ostream *log) {
  if (parameters == nullptr || !picture.isUsable() || picture.planes < 3 || picture.maxValue < 1) return -2;
  writeDebug(picture, "areaInputImage.tiff");
  const std::int32_t S = std::max<std::int32_t>(sampleFactor, 1);
  const std::int32_t M = picture.maxValue;
  const bool fast = parameters->UseMMX != 0 && S == 2 && picture.width % 2 == 0 && M >= 511 && M <= 4095;
  JImage16 *lst = fast ? RE_SelectSegment_file::reduceDoubled(picture) : picture.reduce(S);
  if (lst == nullptr) return -2;
  RE_SegmentLST::Extremes extremes;
  LST_Convert(*lst, M, fast, extremes);
  return segmentLST(lst, extremes, 4095, regions, log);
}

std::int32_t RE_Select::Segment_Skin(const JImage8 &picture, RE_SkinRegion *regions, std::ostream *log) {
  if (parameters == nullptr || !picture.isUsable() || picture.planes < 3 || picture.maxValue < 1) return -2;
  writeDebug(picture, "areaInputImage.tiff");
  JImage16 *lst = nullptr;
  {
    std::unique_ptr<JImage16> wide(RE_Widen(picture));
    if (wide == nullptr) return -2;
    lst = wide->reduce(std::max<std::int32_t>(sampleFactor, 1));
  }
  if (lst == nullptr) return -2;
  RE_SegmentLST::Extremes extremes;
  LST_Convert(*lst, picture.maxValue, false, extremes);
  return segmentLST(lst, extremes, 255, regions, log);
}

std::int32_t RE_Select::segmentLST(JImage16 *lstImage, const RE_SegmentLST::Extremes &extremes, std::int32_t nominal,
                                   RE_SkinRegion *regions, std::ostream *log) {
  std::unique_ptr<JImage16> lst(lstImage);
  const RE_Parameters &p = *parameters;
  const std::int32_t S = std::max<std::int32_t>(sampleFactor, 1);
  writeDebug(*lst, "lst.tiff");
  if (!LST_In_Range(extremes, lst->maxValue, nominal)) return -3;
  // The alternative map (skin probability and its segmentation) has no
  // segmenter in this library: such a parameter set is refused rather than
  // silently run on the histogram map.
  if (p.UseAltSegmentation != 0) return -3;
  const RE_SegmentLST::Parameters segmentation{p.L_scale, p.S_scale, p.T_scale, p.MinPeakPixels, p.MaxNoPeaks};
  std::unique_ptr<JImage16> map1(RE_SegmentLST::Segment_LST(*lst, extremes, segmentation));
  if (map1 == nullptr) return -2;
  if (p.Debug != 0) {
    std::atomic<std::int32_t> &counter = nominal == 255 ? RE_SelectSegment_file::segmentedCount8 : RE_SelectSegment_file::segmentedCount16;
    const std::string name = "segmented-" + std::to_string(counter++) + ".tiff";
    std::unique_ptr<JImage8> view(map1->pseudoColor());
    if (view != nullptr) writeDebug(*view, name.c_str());
  }
  if (labelRegionsBySize(*map1, p.MinNoPixels, p.MaxNoRegions) < 0) return -2;
  if (p.Debug != 0) {
    writeDebug(*map1, "labeled.tiff");
    std::unique_ptr<JImage8> view(map1->pseudoColor());
    if (view != nullptr) writeDebug(*view, "labeled_pseudo.tiff");
  }
  if (log != nullptr) *log << "\n\nRunning Skin_Colored_Regions() for map 1:\n";
  regionCount = static_cast<std::int16_t>(
      std::min<std::int32_t>(p.MaxSkinRegions, Skin_Colored_Regions(*lst, *map1, regions, true, log)));
  writeDebug(*map1, "skin_initial_map_1.tiff");
  if (p.Merge != 0) {
    if (Merge_Skin_Regions(*map1, regions, regionCount, log) != 0) return -2;
    writeDebug(*map1, "skin_merged.tiff");
  }
  if (p.Split != 0) {
    const std::int32_t found = Split_Skin_Regions(*lst, *map1, regions, log);
    if (found < 0) return -2;
    regionCount = static_cast<std::int16_t>(std::min<std::int32_t>(p.MaxSkinRegions, found));
    writeDebug(*map1, "skin_split.tiff");
  }
  lst.reset();
  const bool clamp = S == 2 && p.UseMMX != 0 && map1->width > 8;
  delete skinMap1;
  std::unique_ptr<JImage8> narrow(RE_SelectSegment_file::narrowLabels(*map1, clamp));
  if (narrow == nullptr) return -2;
  map1.reset();
  skinMap1 = narrow->enlargeN(S);
  if (skinMap1 == nullptr) return -1;
  writeDebug(*skinMap1, "skin_map_1.tiff");
  return 0;
}
