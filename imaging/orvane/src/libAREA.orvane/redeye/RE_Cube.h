// A small named three-dimensional array of reals with inclusive index
// ranges, shared by count: a skin region and its copies hand the same cube
// to the LVQ face verifier.
#pragma once

#include <cstdint>

class RE_Cube {
 public:
  static constexpr std::size_t kNameLength = 256;

  RE_Cube() = default;
  RE_Cube(const RE_Cube &) = delete;
  RE_Cube &operator=(const RE_Cube &) = delete;
  ~RE_Cube();

  // Sizes and allocates the cube (data owned unless `data` was preset),
  // the index tables, and a share count of 1. False when out of memory or
  // a range is empty.
  bool Create(const char *name, std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1,
              std::int32_t z0, std::int32_t z1, double min, double max);
  double &At(std::int32_t x, std::int32_t y, std::int32_t z) const { return row[rowIndex(y, z)][x]; }

  char name[kNameLength + 1] = {};
  double *data = nullptr;
  std::int32_t *planeOffset = nullptr;
  double **row = nullptr;
  std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
  std::int32_t nx = 0, ny = 0, nz = 0;
  double min = 0.0, max = 0.0;
  std::int32_t levels = 0;
  bool ownsData = false;
  std::int32_t shareCount = 0;

 private:
  std::int32_t rowIndex(std::int32_t y, std::int32_t z) const { return (z - z0) * ny + (y - y0); }
};

// A handle on a shared cube, or null.
class RE_CubeRef {
 public:
  // A new cube over x0..x1 with y and z ranges 0..0 and value range 0; 0,
  // or -1 with the handle null.
  std::int32_t Create(std::int32_t x0, std::int32_t x1);
  // One share less; the cube goes with the last one. The handle is null.
  void Release();
  // The handle takes the other's cube, one share more.
  void Share(const RE_CubeRef &other);
  void Zero();
  double *At(std::int32_t x) const { return &cube->At(x, 0, 0); }

  RE_Cube *cube = nullptr;
};
