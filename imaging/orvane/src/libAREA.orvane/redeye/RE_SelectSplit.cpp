/*
 * Takes regions apart at narrow joins by widening component 1 of the label map and labelling
 * again. Split_Skin_Regions labels the map, calls growAlong once down and once across, labels the
 * result, replaces label 1 and lets Skin_Colored_Regions renumber what is left. It returns that
 * count, or -1 when a step fails.
 */
#include <algorithm>
#include <new>
#include <vector>

#include "Label_Connected_Regions.h"
#include "RE_Parameters.h"
#include "RE_Select.h"

namespace RE_SelectSplit_file {

// Component 1 grown by w samples along one direction, the map's edge
// repeated beyond it: a sample becomes 1 when a 1 lies within w steps.
void growAlong(JImage16 &map, std::int32_t w, bool vertical, std::vector<std::int16_t> &line) {
  const std::int32_t lines = vertical ? map.width : map.height;
  const std::int32_t length = vertical ? map.height : map.width;
  line.resize(static_cast<std::size_t>(length));
  for (std::int32_t a = 1; a <= lines; ++a) {
    const auto sample = [&](std::int32_t b) -> std::int16_t & { return vertical ? map.at(a, b) : map.at(b, a); };
    // Growth reads this copy, because a 1 written into the map would otherwise be found by the
    // next sample and spread along the whole line.
    for (std::int32_t b = 1; b <= length; ++b) line[static_cast<std::size_t>(b - 1)] = sample(b);
    for (std::int32_t b = 1; b <= length; ++b) {
      const std::int32_t from = std::max(1, b - w), to = std::min(length, b + w);
      for (std::int32_t c = from; c <= to; ++c)
        if (line[static_cast<std::size_t>(c - 1)] == 1) {
          sample(b) = 1;
          break;
        }
    }
  }
}

}  // namespace RE_SelectSplit_file

std::int32_t RE_Select::Split_Skin_Regions(const JImage16 &lst, JImage16 &labelMap, RE_SkinRegion *regions,
                                           std::ostream *log) {
  if (log != nullptr) *log << "\n\n\n Split_Skin_Regions()";
  if (parameters == nullptr) return -1;
  const RE_Parameters &p = *parameters;
  if (Label_Connected_Regions(labelMap, p.MinNoPixels, p.MaxNoRegions, p.MaxNoLabels) < 0) return -1;
  // A W_split of 5 gives w = 2; 1 gives w = 0, which grows nothing.
  const std::int32_t w = (p.W_split - 1) / 2;
  try {
    std::vector<std::int16_t> line;
    RE_SelectSplit_file::growAlong(labelMap, w, true, line);
    RE_SelectSplit_file::growAlong(labelMap, w, false, line);
  } catch (const std::bad_alloc &) {
    return -1;
  }
  if (Label_Connected_Regions(labelMap, p.MinNoPixels, p.MaxNoRegions, p.MaxNoLabels) < 0) return -1;
  labelMap.replaceValue(1, 0, 1);
  return Skin_Colored_Regions(lst, labelMap, regions, true, log);
}
