/*
 * Turns a picture into a list of skin regions and one or two label maps at the picture's scale.
 * Both forms of Segment_Skin reduce the picture, convert it in place to L, S, T and hand it to
 * segmentLST, which segments, labels, selects by skin colour, optionally merges and splits, and
 * enlarges the maps. With two maps, each has its own work list until Join_Regions fills the
 * caller's. The region counts and kept maps are left in the object for Find_All_Faces, which
 * relies on the same sampleFactor.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <iomanip>
#include <memory>
#include <string>

#include "IemError.h"
#include "IemTImage.h"
#include "JDseg.h"
#include "RE_DetectorImage.h"
#include "RE_Lanes.h"
#include "RE_Parameters.h"
#include "RE_Round.h"
#include "RE_Select.h"
#include "iemReduceImage.h"
#include "iemReplicate.h"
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

// Saturates instead of wrapping, so a sample far above the stated maximum cannot change sign.
std::int16_t toSample(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX));
}

// One-byte labels for the kept maps by the plain path: the low byte.
JImage8 *narrowLabels(const JImage16 &map) {
  // The caller owns the result. Label 300 becomes 44 here, where the fast form would give 255.
  JImage8 *narrow = JImage8::create(map.name, map.width, map.height, 1, 255);
  if (narrow == nullptr) return nullptr;
  for (std::int32_t i = 0; i < map.planeSamples; ++i) narrow->samples[i] = static_cast<std::uint8_t>(map.samples[i] & 0xFF);
  return narrow;
}

// Lets the work lists be given back through Delete_List on each return from segmentLST, the early
// ones included.
struct ListDeleter {
  void operator()(RE_SkinRegion *list) const { RE_SkinRegion::Delete_List(list); }
};

}  // namespace RE_SelectSegment_file

namespace RE_SelectSegment_file {

// The fixed-point factors of the three axes for pictures of that maximum.
void axisFactors(std::int32_t maxValue, std::int64_t &fL, std::int64_t &fS, std::int64_t &fT) {
  // Scaling by 255 / maxValue brings pictures of different depth to the same L, S, T range: the L
  // factor is about 37837 for a maximum of 255 and about 2356 for 4095.
  const double k = 255.0 / maxValue;
  fL = RE_Round(k * kL);
  fS = RE_Round(k * kS);
  fT = RE_Round(k * kT);
}

// The limits start crossed over, so the first sample replaces both the minimum and the maximum.
void startExtremes(RE_SegmentLST::Extremes &e) {
  e.Lmin = e.Smin = e.Tmin = 32767;
  e.Lmax = e.Smax = e.Tmax = -32767;
}

void widenExtremes(RE_SegmentLST::Extremes &e, std::int16_t l, std::int16_t s, std::int16_t t) {
  e.Lmin = std::min<std::int32_t>(e.Lmin, l);
  e.Lmax = std::max<std::int32_t>(e.Lmax, l);
  e.Smin = std::min<std::int32_t>(e.Smin, s);
  e.Smax = std::max<std::int32_t>(e.Smax, s);
  e.Tmin = std::min<std::int32_t>(e.Tmin, t);
  e.Tmax = std::max<std::int32_t>(e.Tmax, t);
}

}  // namespace RE_SelectSegment_file

// With a maximum of 255, white (255, 255, 255) gives L = (37837 x 765 + 32768) >> 16 = 442 and S =
// T = 0.
void RE_Select::LST_Convert(JImage16 &image, std::int32_t maxValue, RE_SegmentLST::Extremes &e) {
  using namespace RE_SelectSegment_file;
  std::int64_t fL = 0, fS = 0, fT = 0;
  axisFactors(maxValue, fL, fS, fT);
  startExtremes(e);
  std::int16_t *r = image.plane(1), *g = image.plane(2), *b = image.plane(3);
  for (std::int32_t i = 0; i < image.planeSamples; ++i) {
    // All three samples are read before any is stored, because L, S and T overwrite the R, G and B
    // planes.
    const std::int64_t R = r[i], G = g[i], B = b[i];
    // Adding 32768, half of 65536, makes the shift round to the nearest value.
    r[i] = toSample((fL * (R + G + B) + 32768) >> 16);
    g[i] = toSample((fS * (R - B) + 32768) >> 16);
    b[i] = toSample((fT * (R + B - 2 * G) + 32768) >> 16);
    widenExtremes(e, r[i], g[i], b[i]);
  }
}

// Works on pairs of rows and writes twice the mean of each 2 x 2 block: 10, 11, 12 and 14 add up
// to 47, which gives 11 and then 22. The doubling keeps one more bit for the high-half
// multiplication in LST_Convert_Fast, so the two belong together. An odd last row or column is
// dropped, and the caller owns the image.
JImage16 *RE_Select::Reduce2_Fast(const JImage16 &picture) {
  using namespace re_lanes;
  JImage16 *out = JImage16::create("reduced", picture.width / 2, picture.height / 2, 3, picture.maxValue);
  if (out == nullptr) return nullptr;
  std::int16_t upperLeft[4], upperRight[4], lowerLeft[4], lowerRight[4];
  for (std::int32_t p = 1; p <= 3; ++p)
    for (std::int32_t y = 1; y <= out->height; ++y) {
      const std::int16_t *a = picture.row(2 * y - 1, p);
      const std::int16_t *b = picture.row(2 * y, p);
      std::int16_t *target = out->row(y, p);
      for (std::int32_t x = 0; x < out->width; x += 4) {
        // The last group of a row may be short: a width of 10 is handled as 4, 4 and 2.
        const int n = std::min(4, out->width - x);
        for (int k = 0; k < n; ++k) {
          const std::int32_t column = 2 * (x + k);
          upperLeft[k] = a[column];
          upperRight[k] = a[column + 1];
          lowerLeft[k] = b[column];
          lowerRight[k] = b[column + 1];
        }
        const Words sum = addSaturatingUnsigned(addSaturatingUnsigned(load(upperLeft, n), load(upperRight, n)),
                                                addSaturatingUnsigned(load(lowerLeft, n), load(lowerRight, n)));
        store(shiftLeft(shiftRightLogical(sum, 2), 1), target + x, n);
      }
    }
  return out;
}

// Expects the doubled means of Reduce2_Fast, not plain ones, or each axis would come out at half
// its size. White at a maximum of 4095 arrives as 8190 per plane: the sum 24570 times 2356,
// shifted by 16, is 883, and (883 + 1) >> 1 is 442, as in the plain form.
void RE_Select::LST_Convert_Fast(JImage16 &image, std::int32_t maxValue, RE_SegmentLST::Extremes &e) {
  using namespace re_lanes;
  using namespace RE_SelectSegment_file;
  std::int64_t fL = 0, fS = 0, fT = 0;
  axisFactors(maxValue, fL, fS, fT);
  const Words factorL = splat(static_cast<std::int32_t>(fL)), factorS = splat(static_cast<std::int32_t>(fS)),
              factorT = splat(static_cast<std::int32_t>(fT)), one = splat(1);
  // Each product of a doubled sum is halved with rounding: ((2x f) >> 16
  // + 1) >> 1.
  const auto axis = [&](const Words &sum, const Words &factor) {
    return shiftRightArithmetic(add(multiplyHigh(sum, factor), one), 1);
  };
  startExtremes(e);
  std::int16_t *r = image.plane(1), *g = image.plane(2), *b = image.plane(3);
  for (std::int32_t i = 0; i < image.planeSamples; i += 4) {
    const int n = std::min(4, image.planeSamples - i);
    // The whole group is loaded before the first store, since the results go back into the same
    // planes.
    const Words R = load(r + i, n), G = load(g + i, n), B = load(b + i, n);
    store(axis(add(add(R, G), B), factorL), r + i, n);
    store(axis(subtract(R, B), factorS), g + i, n);
    store(axis(subtract(add(R, B), add(G, G)), factorT), b + i, n);
    for (int k = 0; k < n; ++k) widenExtremes(e, r[i + k], g[i + k], b[i + k]);
  }
}

// Each label is doubled sideways and the same line is written to two rows, so labels 1, 2 become
// 1, 1, 2, 2 on rows 2y - 1 and 2y. The caller owns the map.
JImage8 *RE_Select::Enlarge2_Fast(const JImage16 &map) {
  using namespace re_lanes;
  JImage8 *kept = JImage8::create(map.name, 2 * map.width, 2 * map.height, 1, 255);
  if (kept == nullptr) return nullptr;
  std::int16_t block[8];
  for (std::int32_t y = 1; y <= map.height; ++y) {
    const std::int16_t *source = map.row(y);
    std::uint8_t *first = kept->row(2 * y - 1), *second = kept->row(2 * y);
    for (std::int32_t x = 0; x < map.width; x += 8) {
      const int n = std::min(8, map.width - x);
      // Clearing the block gives the lanes behind a short last group a defined value.
      std::fill(block, block + 8, std::int16_t{0});
      std::copy(source + x, source + x + n, block);
      const Bytes labels = packUnsignedSaturating(load(block), load(block + 4));
      const Bytes low = doubleBytes(labels, 0), high = doubleBytes(labels, 1);
      // Only 2n bytes are written, so a short group stays inside the row: 10 labels fill 16
      // columns and then 4.
      for (int k = 0; k < 2 * n; ++k) {
        const std::uint8_t label = k < 8 ? low.lane[k] : high.lane[k - 8];
        first[2 * x + k] = second[2 * x + k] = label;
      }
    }
  }
  return kept;
}

// Keeps values outside the axes' ranges from reaching the segmentation. For a nominal and an
// actual maximum of 4095 the bounds are 442 for L, 180 for S and 208 for T, and 255 with 255 gives
// the same three.
bool RE_Select::LST_In_Range(const RE_SegmentLST::Extremes &e, std::int32_t maxValue, std::int32_t nominal) {
  const double k = 255.0 / maxValue;
  // The axes' extents for the two pixel types, as the trained tables had
  // them; other maxima by the same formulas.
  double l = nominal * std::sqrt(3.0), s = nominal / std::sqrt(2.0), t = nominal * std::sqrt(2.0 / 3.0);
  if (nominal == 4095) l = 7092.748056994554, s = 2895.602268958912, t = 3343.5534988990385;
  if (nominal == 255) l = 441.6729559300638, s = 180.31222920256963, t = 208.20662813657015;
  // Adding 0.5 before the cut rounds to nearest: 441.67 becomes 442, which white does reach.
  const auto bound = [k](double v) { return static_cast<std::int32_t>(k * v + 0.5); };
  // The conversion rounds negative values down, so a fully saturated blue
  // or green reaches the negative extents rounded away from zero: the lower
  // bounds mirror the upper ones, or every picture with such a pixel would
  // be refused.
  return e.Lmin >= 0 && e.Lmax <= bound(l) && e.Smin >= -bound(s) && e.Smax <= bound(s) && e.Tmin >= -bound(t) &&
         e.Tmax <= bound(t);
}

std::int32_t RE_Select::Segment_Skin(const JImage16 &picture, RE_SkinRegion *regions, std::ostream *log) {
  if (parameters == nullptr || !picture.isUsable() || picture.planes < 3 || picture.maxValue < 1) return -2;
  writeDebug(picture, "areaInputImage.tiff");
  const std::int32_t S = std::max<std::int32_t>(sampleFactor, 1);
  const std::int32_t M = picture.maxValue;
  // The fast factors stay below 32768 from a maximum of 511 on.
  const bool fast = parameters->UseMMX != 0 && S == 2 && picture.width % 2 == 0 && M >= 511 && M <= 4095;
  // The upper limit of 4095 keeps the fast form's sums in signed 16-bit lanes: three doubled means
  // make at most 3 x 8190 = 24570. An odd width goes the plain way because the fast reduction
  // would drop its last column.
  JImage16 *lst = fast ? Reduce2_Fast(picture) : picture.reduce(S);
  if (lst == nullptr) return -2;
  RE_SegmentLST::Extremes extremes;
  if (fast)
    LST_Convert_Fast(*lst, M, extremes);
  else
    LST_Convert(*lst, M, extremes);
  // segmentLST takes ownership of the reduced image, so it must not be used or deleted after this
  // call.
  return segmentLST(lst, extremes, 4095, regions, log);
}

std::int32_t RE_Select::Segment_Skin(const JImage8 &picture, RE_SkinRegion *regions, std::ostream *log) {
  if (parameters == nullptr || !picture.isUsable() || picture.planes < 3 || picture.maxValue < 1) return -2;
  writeDebug(picture, "areaInputImage.tiff");
  JImage16 *lst = nullptr;
  {
    // L, S and T can be negative or exceed 255, so the bytes are widened first. The inner block
    // frees the full-size copy before the segmentation starts.
    std::unique_ptr<JImage16> wide(RE_Widen(picture));
    if (wide == nullptr) return -2;
    lst = wide->reduce(std::max<std::int32_t>(sampleFactor, 1));
  }
  if (lst == nullptr) return -2;
  RE_SegmentLST::Extremes extremes;
  LST_Convert(*lst, picture.maxValue, extremes);
  return segmentLST(lst, extremes, 255, regions, log);
}

// The caller owns the map. Exceptions from the image toolkit are not handled here but turned into
// a status by alternativeMap.
JImage16 *RE_Select::Skin_Probability_Map(const JImage16 &lst) const {
  const IemTImage<short> view = lst.asIemImage();
  if (view.getBody() == nullptr) return nullptr;
  const IemTImage<short> reduced = iemReduceImage(view, 1, 1);
  const IemTPlane<short> &l = reduced.getTPlane(0), &s = reduced.getTPlane(1), &t = reduced.getTPlane(2);
  // The toolkit's planes, rows and columns count from 0 and the map's from 1, hence the + 1 below.
  // Probabilities are cut, not rounded: 0.5 becomes 127.
  JImage16 *map = JImage16::create("skin_prob_map", l.getCols(), l.getRows(), 1, 255);
  if (map == nullptr) return nullptr;
  for (std::int32_t y = 0; y < l.getRows(); ++y)
    for (std::int32_t x = 0; x < l.getCols(); ++x)
      map->at(x + 1, y + 1) =
          static_cast<std::int16_t>(Skin_Probability(l.getRow(y)[x], s.getRow(y)[x], t.getRow(y)[x]) * 255.0);
  return map;
}

// The output pointer is cleared first and set only by the last step, so on failure the caller gets
// null along with the status and has nothing to free.
std::int32_t RE_Select::alternativeMap(const JImage16 &lst, JImage16 *&map) const {
  map = nullptr;
  try {
    std::unique_ptr<JImage16> probability(Skin_Probability_Map(lst));
    if (probability == nullptr) return -2;
    writeDebug(*probability, "skin_prob_map.tif");
    IemImage input = probability->asIemImage();
    IemImage output;
    {
      // The block ends the segmentation object's life before the result is enlarged.
      JDseg segmentation;
      // A non-null return is the segmentation's sign of failure.
      if (segmentation.process_image(output, input) != nullptr) return -3;
    }
    // The probability map was made at half the size of the L, S, T image, so each label is
    // repeated 2 x 2 to bring the result back to that scale.
    const IemTImage<short> enlarged = iemReplicate(output, 2, 2);
    map = JImage16::fromIemImage(enlarged, parameters->MaxValue);
    return map != nullptr ? 0 : -2;
  } catch (const IemError &) {
    // The toolkit's own error must be caught before the general handler, or its separate status
    // would be lost.
    return -4;
  } catch (...) {
    return -5;
  }
}

// Only the heads of the two lists are compared, so each list keeps its own order. Areas 90, 40
// from map 1 and 60, 40 from map 2 come out as 90, 60, 40 of map 2 and 40 of map 1. Entries beyond
// MaxSkinRegions are left out.
void RE_Select::Join_Regions(RE_SkinRegion *regions, RE_SkinRegion *list1, RE_SkinRegion *list2,
                             std::ostream *log) {
  const RE_Parameters &p = *parameters;
  // Map 1 may offer at most MaxAltSkinCandidates regions, and a negative setting counts as 0.
  const std::int32_t n1 = std::min<std::int32_t>(regionCount, std::max<std::int32_t>(p.MaxAltSkinCandidates, 0));
  const std::int32_t n2 = regionCount2;
  // Map and label are noted before the records move, since Find_All_Faces needs both to find a
  // region in its own map.
  for (std::int32_t i = 1; i <= n1; ++i) list1[i].face.map = 1, list1[i].face.label = i;
  for (std::int32_t i = 1; i <= n2; ++i) list2[i].face.map = 2, list2[i].face.label = i;
  std::int32_t i1 = 1, i2 = 1, filled = 0;
  while ((i1 <= n1 || i2 <= n2) && filled < p.MaxSkinRegions) {
    // The larger region first; on equal areas the second map's.
    const bool first = i1 <= n1 && (i2 > n2 || list2[i2].face.area < list1[i1].face.area);
    ++filled;
    regions[filled] = first ? list1[i1++] : list2[i2++];
    // The record keeps its place in the caller's list, whichever list it
    // came from.
    regions[filled].regionNumber = static_cast<std::int16_t>(filled);
  }
  // From here on regionCount is the length of the joined list and no longer map 1's count.
  regionCount = static_cast<std::int16_t>(filled);
  if (log != nullptr) {
    *log << "\n\nMerged segments:\n\n";
    for (std::int32_t l = 1; l <= regionCount; ++l) *log << "\n\n" << std::setw(5) << l << "\n" << regions[l].face;
  }
}

std::int32_t RE_Select::segmentLST(JImage16 *lstImage, const RE_SegmentLST::Extremes &extremes, std::int32_t nominal,
                                   RE_SkinRegion *regions, std::ostream *log) {
  // Ownership is taken before anything can fail, so each early return frees the image.
  std::unique_ptr<JImage16> lst(lstImage);
  const RE_Parameters &p = *parameters;
  const std::int32_t S = std::max<std::int32_t>(sampleFactor, 1);
  writeDebug(*lst, "lst.tiff");
  if (!LST_In_Range(extremes, lst->maxValue, nominal)) return -3;
  const bool alt = p.UseAltSegmentation != 0;
  // The second map comes from the alternative path only; without it there
  // is one map.
  const bool both = alt && p.UseBothMaps != 0;
  std::unique_ptr<RE_SkinRegion, RE_SelectSegment_file::ListDeleter> work1, work2;
  RE_SkinRegion *list1 = regions;
  if (both) {
    // The work lists copy their name, size and flag from the first region of the caller's list, or
    // from entry 0 if the list may hold no regions. The caller's list itself stays free for the
    // joined result.
    const RE_SkinRegion &model = p.MaxSkinRegions >= 1 ? regions[1] : regions[0];
    work1.reset(RE_SkinRegion::New_List(parameters, model.name, model.noPixels, model.noLines, model.sourceFlag));
    work2.reset(RE_SkinRegion::New_List(parameters, model.name, model.noPixels, model.noLines, model.sourceFlag));
    if (work1 == nullptr || work2 == nullptr) return -2;
    list1 = work1.get();
  }
  const RE_SegmentLST::Parameters segmentation{p.L_scale,       p.S_scale,    p.T_scale,
                                               p.MinPeakPixels, p.MaxNoPeaks, p.UseMMX};
  std::unique_ptr<JImage16> map1, map2;
  if (both) {
    // Without its second map the selection would silently lose the
    // histogram regions: treated like a first map that cannot be made.
    map2.reset(RE_SegmentLST::Segment_LST(*lst, extremes, segmentation));
    if (map2 == nullptr) return -2;
  }
  if (alt) {
    JImage16 *made = nullptr;
    const std::int32_t status = alternativeMap(*lst, made);
    // The pointer is taken over before the status is looked at, so no return in between can leak a
    // map.
    map1.reset(made);
    if (status != 0) return status;
  } else {
    map1.reset(RE_SegmentLST::Segment_LST(*lst, extremes, segmentation));
  }
  if (map1 == nullptr) return -2;
  if (p.Debug != 0) {
    std::atomic<std::int32_t> &counter =
        nominal == 255 ? RE_SelectSegment_file::segmentedCount8 : RE_SelectSegment_file::segmentedCount16;
    // The atomic step gives pictures processed at the same time different numbers, and both maps
    // of one picture share theirs.
    const std::int32_t number = counter++;
    writePseudo(*map1, ("segmented-" + std::to_string(number) + ".tiff").c_str());
    if (map2 != nullptr) writePseudo(*map2, ("segmented2-" + std::to_string(number) + ".tiff").c_str());
  }
  // Labelling rewrites the maps in place and has to come before the skin selection, which reads
  // region labels.
  if (labelRegionsBySize(*map1, p.MinNoPixels, p.MaxNoRegions) < 0) return -2;
  if (map2 != nullptr && labelRegionsBySize(*map2, p.MinNoPixels, p.MaxNoRegions) < 0) return -2;
  if (p.Debug != 0) {
    writeDebug(*map1, "labeled.tiff");
    writePseudo(*map1, "labeled_pseudo.tiff");
    if (map2 != nullptr) {
      writeDebug(*map2, "labeled2.tiff");
      writePseudo(*map2, "labeled_pseudo2.tiff");
    }
  }
  // The count is capped before it is narrowed to 16 bits: with a limit of 100, a count of 70000
  // becomes 100 and does not wrap.
  const auto bounded = [&p](std::int32_t n) { return static_cast<std::int16_t>(std::min<std::int32_t>(p.MaxSkinRegions, n)); };
  if (log != nullptr) *log << "\n\nRunning Skin_Colored_Regions() for map 1:\n";
  regionCount = bounded(Skin_Colored_Regions(*lst, *map1, list1, true, log));
  if (both) {
    if (log != nullptr) *log << "\n\nRunning Skin_Colored_Regions() for map 2:\n";
    regionCount2 = bounded(Skin_Colored_Regions(*lst, *map2, work2.get(), true, log));
  }
  writeDebug(*map1, "skin_initial_map_1.tiff");
  if (map2 != nullptr) writeDebug(*map2, "skin_initial_map_2.tiff");
  if (p.Merge != 0) {
    // The alternative map has its regions split at their necks already.
    if (!alt) {
      // The count is not changed here, because merged regions keep their entries.
      if (Merge_Skin_Regions(*map1, list1, regionCount, log) != 0) return -2;
      writeDebug(*map1, "skin_merged.tiff");
    }
    if (both) {
      if (Merge_Skin_Regions(*map2, work2.get(), regionCount2, log) != 0) return -2;
      writeDebug(*map2, "skin_merged_map_2.tiff");
    }
  }
  if (p.Split != 0) {
    const std::int32_t found = Split_Skin_Regions(*lst, *map1, list1, log);
    if (found < 0) return -2;
    // Splitting can change the number of regions, so its result replaces the count.
    regionCount = bounded(found);
    writeDebug(*map1, "skin_split.tiff");
    if (both) {
      const std::int32_t found2 = Split_Skin_Regions(*lst, *map2, work2.get(), log);
      if (found2 < 0) return -2;
      regionCount2 = bounded(found2);
      writeDebug(*map2, "skin_split_map_2.tiff");
    }
  }
  // Splitting was the last step to read L, S and T, and the image is freed before the larger maps
  // are made.
  lst.reset();
  // Moves a finished label map into the object. The map of an earlier call is deleted and the
  // pointer cleared first, so a failure leaves null, which Find_All_Faces answers with -1.
  const auto keep = [&](std::unique_ptr<JImage16> &map, JImage8 *&kept, const char *name) -> std::int32_t {
    delete kept;
    kept = nullptr;
    if (S == 2 && p.UseMMX != 0 && map->width > 8) {
      kept = Enlarge2_Fast(*map);
      map.reset();
      if (kept == nullptr) return -1;
      writeDebug(*kept, name);
      return 0;
    }
    std::unique_ptr<JImage8> narrow(RE_SelectSegment_file::narrowLabels(*map));
    if (narrow == nullptr) return -2;
    // The 16-bit map is released before the enlarged one is made, so the two are not held
    // together.
    map.reset();
    kept = narrow->enlargeN(S);
    if (kept == nullptr) return -1;
    writeDebug(*kept, name);
    return 0;
  };
  if (const std::int32_t status = keep(map1, skinMap1, "skin_map_1.tiff"); status != 0) return status;
  if (both) {
    if (const std::int32_t status = keep(map2, skinMap2, "skin_map_2.tiff"); status != 0) return status;
    // Joining comes last, so the caller's list is filled only when both maps are in place. With a
    // single map, list1 is already the caller's list.
    Join_Regions(regions, list1, work2.get(), log);
  }
  return 0;
}
