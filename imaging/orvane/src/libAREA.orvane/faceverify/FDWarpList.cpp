/*
 * Keeps the warps in the order they were appended and finds them by a linear search on the id;
 * append and a successful get leave the cursor on their warp.
 */
#include "FDWarpList.h"

void FDWarpList::clear() {
  warps.clear();
  cursor = -1;
}

std::int32_t FDWarpList::append(float scale, const std::array<float, 2> &translation, float angle,
                                const std::array<float, 4> &matrix, std::int32_t id, std::uint8_t rotationFactor,
                                const FDWarpEyes &eyes) {
  FDWarp warp;
  warp.valid = true;
  warp.rotationFactor = rotationFactor;
  warp.scale = scale;
  warp.angle = angle;
  warp.translation = translation;
  warp.matrix = matrix;
  warp.id = id;
  warp.imageEye1.setOrCreate(eyes.imageEye1.row, eyes.imageEye1.column, id);
  warp.imageEye2.setOrCreate(eyes.imageEye2.row, eyes.imageEye2.column, id);
  warp.canonicalEye1.setOrCreate(eyes.canonicalEye1.row, eyes.canonicalEye1.column, id);
  warp.canonicalEye2.setOrCreate(eyes.canonicalEye2.row, eyes.canonicalEye2.column, id);
  warps.push_back(warp);
  cursor = count() - 1;
  return id;
}

// The pointer leads into the vector, so a later append or clear can invalidate it.
const FDWarp *FDWarpList::get(std::int32_t id) {
  // With ids 0 to 2 stored, id 4 returns here and keeps the cursor, while id 3 is searched for and
  // resets it to -1.
  if (warps.empty() || count() < id) return nullptr;
  cursor = -1;
  for (std::size_t i = 0; i < warps.size(); ++i)
    if (warps[i].id == id) {
      cursor = static_cast<std::int32_t>(i);
      return &warps[i];
    }
  return nullptr;
}
