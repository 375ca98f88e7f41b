/*
 * Builds the array with its index tables and passes it between handles by a plain share count.
 * Create fixes the ranges first, because the allocation and both tables are computed from them,
 * and leaves the count at 1 for its maker. Share raises the count, Release lowers it, and the cube
 * is deleted when it reaches 0.
 */
#include "RE_Cube.h"

#include <algorithm>
#include <cstring>
#include <new>

RE_Cube::~RE_Cube() {
  if (ownsData) delete[] data;
  delete[] planeOffset;
  delete[] row;
}

bool RE_Cube::Create(const char *text, std::int32_t ax0, std::int32_t ax1, std::int32_t ay0, std::int32_t ay1,
                     std::int32_t az0, std::int32_t az1, double low, double high) {
  if (ax1 < ax0 || ay1 < ay0 || az1 < az0) return false;
  std::memset(name, 0, sizeof name);
  if (text != nullptr) std::memcpy(name, text, std::min(std::strlen(text), kNameLength));
  x0 = ax0, x1 = ax1, y0 = ay0, y1 = ay1, z0 = az0, z1 = az1;
  nx = x1 - x0 + 1, ny = y1 - y0 + 1, nz = z1 - z0 + 1;
  min = low, max = high;
  // Both ends count: 0 to 255 gives 256 levels, and the 0 to 0 of RE_CubeRef::Create gives 1.
  levels = static_cast<std::int32_t>(max - min + 1.0);
  const auto total = static_cast<std::size_t>(nx) * ny * nz;
  if (data == nullptr) {
    data = new (std::nothrow) double[total]();
    if (data == nullptr) return false;
    ownsData = true;
  }
  planeOffset = new (std::nothrow) std::int32_t[static_cast<std::size_t>(nz)];
  row = new (std::nothrow) double *[static_cast<std::size_t>(ny) * nz];
  if (planeOffset == nullptr || row == nullptr) return false;
  for (std::int32_t z = 0; z < nz; ++z) {
    // With x0 = -1, nx = 3, y = 1 and z = 0 the entry is data + 3 + 1, so x = -1 reaches element
    // 3, the first of the second row.
    planeOffset[z] = z * nx * ny;
    // Biased so that row[...][x] addresses element x directly.
    for (std::int32_t y = 0; y < ny; ++y) row[z * ny + y] = data + planeOffset[z] + y * nx - x0;
  }
  shareCount = 1;
  return true;
}

std::int32_t RE_CubeRef::Create(std::int32_t x0, std::int32_t x1) {
  Release();
  auto *made = new (std::nothrow) RE_Cube;
  if (made == nullptr) return -1;
  if (!made->Create(nullptr, x0, x1, 0, 0, 0, 0, 0.0, 0.0)) {
    // A half-built cube can be deleted as it is, since the arrays not yet made are still null.
    delete made;
    return -1;
  }
  cube = made;
  return 0;
}

void RE_CubeRef::Release() {
  if (cube != nullptr && --cube->shareCount <= 0) delete cube;
  cube = nullptr;
}

void RE_CubeRef::Share(const RE_CubeRef &other) {
  // Without this test a handle with the last share would delete the cube it is about to take.
  if (cube == other.cube) return;
  Release();
  cube = other.cube;
  if (cube != nullptr) ++cube->shareCount;
}

void RE_CubeRef::Zero() {
  if (cube != nullptr) std::fill(cube->data, cube->data + static_cast<std::size_t>(cube->nx) * cube->ny * cube->nz, 0.0);
}
