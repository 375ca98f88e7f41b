// The entries and the selection of a coordinate space as pixel-count
// pairs, for comparing spaces in tests.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ImaXyCoordSpace.h"

using ImaPixelPairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

inline ImaPixelPairs imaEntriesOf(const ImaXyCoordSpace &space) {
  ImaPixelPairs pairs;
  for (std::uint32_t i = 0; i < space.numResolutions(); ++i) {
    std::uint32_t w = 0, h = 0;
    space.getResolutionPixels(i, w, h);
    pairs.emplace_back(w, h);
  }
  return pairs;
}

inline std::pair<std::uint32_t, std::uint32_t> imaSelectedOf(const ImaXyCoordSpace &space) {
  return {space.getSelectedResolution().x.samples, space.getSelectedResolution().y.samples};
}
