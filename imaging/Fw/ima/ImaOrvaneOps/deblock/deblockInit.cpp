#include <cmath>

#include "deblock.h"

namespace deblock_init {

// Each kernel entry times the reciprocal of the kernel's sum: one division,
// then one multiplication per entry, as the weights have always been made.
template <std::int32_t N>
void normalise(double (&kernel)[N][N]) {
  double sum = 0.0;
  for (std::int32_t i = 0; i < N; ++i)
    for (std::int32_t j = 0; j < N; ++j) sum += kernel[i][j];
  const double reciprocal = 1.0 / sum;
  for (std::int32_t i = 0; i < N; ++i)
    for (std::int32_t j = 0; j < N; ++j) kernel[i][j] *= reciprocal;
}

// The outer product of Gaussian weights exp(-c t^2), t stepped from -1 by
// repeated addition (not computed as -1 + k step), normalised.
template <std::int32_t N>
void gaussian(double (&kernel)[N][N], double c, double step) {
  double g[N];
  double t = -1.0;
  for (std::int32_t k = 0; k < N; ++k) {
    g[k] = std::exp(-c * (t * t));
    t += step;
  }
  for (std::int32_t i = 0; i < N; ++i)
    for (std::int32_t j = 0; j < N; ++j) kernel[i][j] = g[i] * g[j];
  normalise(kernel);
}

void fill(double (&kernel)[5][5], const std::int32_t (&rows)[5][5]) {
  for (std::int32_t i = 0; i < 5; ++i)
    for (std::int32_t j = 0; j < 5; ++j) kernel[i][j] = rows[i][j];
  normalise(kernel);
}

}  // namespace deblock_init

std::int32_t deblockInit(DeblockContext *c) {
  if (c->gradDirThresh == 0) c->gradDirThresh = 5;
  if (c->blockMeanThresh == 0.0) c->blockMeanThresh = 64.0;
  if (c->lowDetailThresh == 0.0) c->lowDetailThresh = 4.9;

  const double block[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
  for (std::int32_t i = 0; i < 3; ++i)
    for (std::int32_t j = 0; j < 3; ++j) c->blockKernel[i][j] = block[i][j] * 0.0625;

  deblock_init::gaussian(c->gauss9, 1.4140271493212668, 0.25);
  deblock_init::gaussian(c->gauss11, 2.6595744680851063, 0.2);

  // Smoothing along the edge: vertical and horizontal (108 in all), and the
  // two diagonals (128), each the other turned by 90 degrees.
  deblock_init::fill(c->dirVertical,
                     {{0, 1, 4, 1, 0}, {0, 4, 16, 4, 0}, {0, 8, 32, 8, 0}, {0, 4, 16, 4, 0}, {0, 1, 4, 1, 0}});
  deblock_init::fill(c->dirHorizontal,
                     {{0, 0, 0, 0, 0}, {1, 4, 8, 4, 1}, {4, 16, 32, 16, 4}, {1, 4, 8, 4, 1}, {0, 0, 0, 0, 0}});
  deblock_init::fill(c->dirDiagonal,
                     {{4, 4, 1, 0, 0}, {4, 16, 8, 2, 0}, {1, 8, 32, 8, 1}, {0, 2, 8, 16, 4}, {0, 0, 1, 4, 4}});
  deblock_init::fill(c->dirAntiDiagonal,
                     {{0, 0, 1, 4, 4}, {0, 2, 8, 16, 4}, {1, 8, 32, 8, 1}, {4, 16, 8, 2, 0}, {4, 4, 1, 0, 0}});
  return 0;
}
