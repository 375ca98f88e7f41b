// Rectangles of an image to verify in, inclusive bounds, with a cursor on
// one of them (the first when none was chosen).
#pragma once

#include <cstdint>
#include <vector>

struct FDRegion {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

class FDRegionList {
 public:
  void append(const FDRegion &region) {
    regions.push_back(region);
    cursor = static_cast<std::int32_t>(regions.size()) - 1;
  }
  // The cursor region, the first without a cursor; null when empty.
  const FDRegion *current() const {
    if (regions.empty()) return nullptr;
    return &regions[static_cast<std::size_t>(cursor < 0 ? 0 : cursor)];
  }
  void seek(std::int32_t i) {
    if (i >= 0 && i < static_cast<std::int32_t>(regions.size())) cursor = i;
  }

 private:
  std::vector<FDRegion> regions;
  std::int32_t cursor = -1;
};
