// The similarity transforms of one patch cut, one per view: the patch pixel
// (k, l) lies at image row tr + s (k m0 + l m1) and column
// tc + s (k m2 + l m3).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "FDPointList.h"

struct FDWarp {
  bool valid = false;
  std::uint8_t rotationFactor = 0;
  float scale = 0.0f;
  float angle = 0.0f;
  std::array<float, 2> translation{};
  std::array<float, 4> matrix{};
  // One point each, their third value the warp's id.
  FDPointList imageEye1;
  FDPointList imageEye2;
  FDPointList canonicalEye1;
  FDPointList canonicalEye2;
  std::int32_t id = 0;
};

struct FDWarpEyes {
  FDPoint imageEye1;
  FDPoint imageEye2;
  FDPoint canonicalEye1;
  FDPoint canonicalEye2;
};

class FDWarpList {
 public:
  void clear();
  // A new last warp (callers give ids 0, 1, 2, ... in order), which becomes
  // the cursor; returns its id.
  std::int32_t append(float scale, const std::array<float, 2> &translation, float angle,
                      const std::array<float, 4> &matrix, std::int32_t id, std::uint8_t rotationFactor,
                      const FDWarpEyes &eyes);
  // The warp with that id as the new cursor, or null.
  const FDWarp *get(std::int32_t id);

  std::int32_t count() const { return static_cast<std::int32_t>(warps.size()); }

 private:
  std::vector<FDWarp> warps;
  std::int32_t cursor = -1;
};
