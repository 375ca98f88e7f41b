#include <algorithm>
#include <cmath>
#include <iomanip>

#include "RE_Parameters.h"
#include "RE_Select.h"
#include "RE_YHS.h"

namespace RE_SelectSkinRegions_file {

// The per-label tables: labels from the component labelling stay below 200.
constexpr std::int32_t kLabels = 200;

// A mean L, S, T colour back in R, G, B of the given maximum, then as
// lightness, hue and saturation.
RE_YHS yhsOfLST(double l, double s, double t, double maxValue) {
  if (!(maxValue > 0.0)) return {0.0, 0.0, 0.0};
  const double k = 255.0 / maxValue;
  const double sum = std::sqrt(3.0) * l / k;
  const double rb = std::sqrt(2.0) * s / k;
  const double opponent = std::sqrt(6.0) * t / k;
  const double g = (sum - opponent) / 3.0;
  const double rPlusB = sum - g;
  return RGB_To_YHS((rPlusB + rb) / 2.0, g, (rPlusB - rb) / 2.0, maxValue);
}

}  // namespace RE_SelectSkinRegions_file

std::int32_t RE_Select::Skin_Colored_Regions(const JImage16 &lst, JImage16 &labelMap, RE_SkinRegion *regions,
                                             bool relabel, std::ostream *log) {
  constexpr std::int32_t kLabels = RE_SelectSkinRegions_file::kLabels;
  const auto w = [](int width) { return std::setw(width); };
  if (log != nullptr) *log << "\n\n\n Skin_Colored_Regions()";
  double count[kLabels] = {}, sumL[kLabels] = {}, sumS[kLabels] = {}, sumT[kLabels] = {}, probability[kLabels] = {};
  std::int32_t newNumber[kLabels] = {};
  std::int32_t largest = 0;
  if (!labelMap.isUsable() || parameters == nullptr) return 0;
  // Map and colours are paired by position; where one is smaller (an odd
  // size halved and doubled) the pixels beyond it have no partner.
  const bool colours = lst.isUsable() && lst.planes >= 3;
  for (std::int32_t y = 1; y <= labelMap.height; ++y)
    for (std::int32_t x = 1; x <= labelMap.width; ++x) {
      const std::int32_t l = labelMap.at(x, y);
      largest = std::max(largest, l);
      if (l <= 0 || l >= kLabels) continue;
      count[l] += 1.0;
      if (colours && lst.isInside(x, y)) {
        sumL[l] += lst.at(x, y, 1);
        sumS[l] += lst.at(x, y, 2);
        sumT[l] += lst.at(x, y, 3);
      }
    }
  largest = std::min(largest, kLabels - 1);
  double meanL[kLabels] = {}, meanS[kLabels] = {}, meanT[kLabels] = {};
  if (parameters->Verbose != 0 && log != nullptr) *log << "\n\n All segments.";
  for (std::int32_t l = 1; l <= largest; ++l) {
    if (count[l] <= 0.0) continue;
    meanL[l] = sumL[l] / count[l];
    meanS[l] = sumS[l] / count[l];
    meanT[l] = sumT[l] / count[l];
    probability[l] = Skin_Probability(meanL[l], meanS[l], meanT[l]);
    if (parameters->Verbose != 0 && log != nullptr)
      *log << "\n" << w(5) << l << ", area " << w(6) << count[l] << ", LST " << w(9) << meanL[l] << w(9) << meanS[l]
           << w(9) << meanT[l] << ", Pskin " << w(8) << probability[l];
  }
  if (log != nullptr) *log << "\n\n Skin colored segments.";
  std::int32_t n = 0;
  const std::int32_t room = parameters->MaxSkinRegions;
  for (std::int32_t l = 1; l <= largest && n < room; ++l) {
    if (!(probability[l] > 0.0)) continue;
    ++n;
    newNumber[l] = n;
    RE_SkinRegion &region = regions[n];
    Face &face = region.face;
    region.regionNumber = static_cast<std::int16_t>(n);
    // A new region is its own root until a merge says otherwise, so that
    // regions are measured with the merge off and after a split.
    region.mergeRoot = static_cast<std::int16_t>(n);
    face.area = static_cast<std::int32_t>(count[l]);
    face.imageArea = static_cast<std::int32_t>(lst.width) * lst.height;
    face.lst[0] = meanL[l];
    face.lst[1] = meanS[l];
    face.lst[2] = meanT[l];
    face.jpf = probability[l];
    const RE_YHS yhs = RE_SelectSkinRegions_file::yhsOfLST(meanL[l], meanS[l], meanT[l], parameters->MaxValue);
    face.yhs[0] = yhs.Y;
    face.yhs[1] = yhs.H;
    face.yhs[2] = yhs.S;
    if (log != nullptr)
      *log << "\n" << w(5) << n << ", map " << face.map << ", map_label " << face.label << ", area " << w(6)
           << face.area << ", LST " << w(11) << meanL[l] << w(11) << meanS[l] << w(11) << meanT[l] << ", Pskin "
           << w(8) << face.jpf;
  }
  if (relabel)
    for (std::int32_t i = 0; i < labelMap.planeSamples; ++i) {
      const std::int32_t v = labelMap.samples[i];
      if (v >= 0 && v <= largest) labelMap.samples[i] = static_cast<std::int16_t>(newNumber[v]);
    }
  return n;
}
