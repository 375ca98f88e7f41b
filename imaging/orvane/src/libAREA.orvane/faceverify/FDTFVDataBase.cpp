/*
 * Sets up the state that a patch cut and the verifier share: the patch buffers, the eye tables of
 * the views and the point pairs read from them. setPatch replaces buffers that exist and adds
 * none, so before allocatePatches has run every index throws. makePointPairs gives a list of pairs
 * once setViews has filled the tables.
 */
#include "FDTFVDataBase.h"

#include <algorithm>
#include <stdexcept>

void FDTFVDataBase::setPatch(const IemTPlane<short> &plane, std::int32_t k) {
  if (k < 0 || k >= static_cast<std::int32_t>(patches.size()))
    throw std::out_of_range("patch buffer index outside the patch buffers");
  patches[static_cast<std::size_t>(k)] = plane.clone();
}

void FDTFVDataBase::allocatePatches() {
  patchSlots = kPatchBuffers;
  workPlane = IemTPlane<float>(kPatchSize, kPatchSize);
  patches.clear();
  for (std::int32_t i = 0; i < kPatchBuffers; ++i) patches.emplace_back(kPatchSize, kPatchSize);
}

void FDTFVDataBase::setViews() {
  views = std::max(views, 3);
  const std::size_t n = static_cast<std::size_t>(views);
  viewNumbers.assign(n, 0);
  eye1Rows.assign(n, 0);
  eye1Columns.assign(n, 0);
  eye2Rows.assign(n, 0);
  eye2Columns.assign(n, 0);
  // The first three views get eye positions; with views = 5, entries 3 and 4 stay 0 in all five
  // tables.
  for (std::size_t v = 0; v < 3; ++v) {
    viewNumbers[v] = static_cast<std::int32_t>(v);
    eye1Rows[v] = 28;
    eye1Columns[v] = 20;
    eye2Rows[v] = 28;
    eye2Columns[v] = 35;
  }
}

PointPairList FDTFVDataBase::makePointPairs() const {
  PointPairList pairs;
  if (eye1Rows.size() < 3 || eye1Columns.size() < 3 || eye2Rows.size() < 3 || eye2Columns.size() < 3) return pairs;
  for (std::size_t v = 0; v < 3; ++v)
    pairs.push_back({static_cast<float>(eye1Rows[v]), static_cast<float>(eye1Columns[v]),
                     static_cast<float>(eye2Rows[v]), static_cast<float>(eye2Columns[v])});
  return pairs;
}
