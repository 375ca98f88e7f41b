/*
 * Builds a colour cube with a channel unmixing worked into it. The matrix comes from inverting a
 * polynomial's density rows, each scaled to sum to one; the new cube then holds, at every grid
 * point, the old cube's value at the unmixed position. Greys keep their place throughout.
 */
#include "unmixed_cube.h"

#include <algorithm>
#include <array>

#include "failure.h"
#include "pixel_maps.h"

namespace korvel {
namespace {

using Matrix = UnmixingMatrix;

Matrix inverse(const Matrix &m) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  KORVEL_CHECK(det != 0.0);
  Matrix out{};
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < 3; ++c) {
      // The cofactor of (c, r), its sign from the cyclic order.
      const std::size_t r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
      // For r = 0, c = 1 this is m[2][1] × m[0][2] − m[2][2] × m[0][1], already negated, so no
      // sign is applied.
      out[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
    }
  return out;
}

}  // namespace

UnmixingMatrix polynomial_unmixing(const ColourPolynomial &polynomial) {
  // A channel's working value moves with the densities by its row; scaled to
  // the row's sum, a grey (equal densities) moves every channel alike.
  Matrix mixing{};
  for (std::size_t r = 0; r < 3; ++r) {
    const auto &row = polynomial.rows[r];
    const double sum = static_cast<double>(row[0]) + row[1] + row[2];
    KORVEL_CHECK(sum != 0.0);
    // A row of 2, 1, 1 becomes 0.5, 0.25, 0.25.
    for (std::size_t c = 0; c < 3; ++c) mixing[r][c] = row[c] / sum;
  }
  return inverse(mixing);
}

ColourCube unmixed_cube(const ColourCube &cube, const UnmixingMatrix &unmix) {
  const std::size_t n = cube.points;
  // Two points at least, or the step would divide by zero.
  KORVEL_CHECK(n >= 2 && cube.values.size() == 3 * n * n * n);
  ColourCube out;
  out.points = cube.points;
  out.values.resize(cube.values.size());
  const double step = 1.0 / static_cast<double>(n - 1);
  // Each r fills its own slice of the output, so the rows can run in parallel.
  parallel_rows(n, [&](std::size_t r) {
    for (std::size_t g = 0; g < n; ++g)
      for (std::size_t b = 0; b < n; ++b) {
        const std::array<double, 3> x{r * step, g * step, b * step};
        const double grey = (x[0] + x[1] + x[2]) / 3.0;
        std::array<float, 3> at{};
        for (std::size_t k = 0; k < 3; ++k) {
          double v = grey;
          for (std::size_t j = 0; j < 3; ++j) v += unmix[k][j] * (x[j] - grey);
          // Unmixing strong colours can leave 0..1, so the position is held to the cube.
          at[k] = static_cast<float>(std::clamp(v, 0.0, 1.0));
        }
        const std::array<float, 3> value = cube_lookup(cube, at[0], at[1], at[2]);
        const std::size_t index = ((r * n + g) * n + b) * 3;
        for (std::size_t k = 0; k < 3; ++k) out.values[index + k] = value[k];
      }
  });
  return out;
}

}  // namespace korvel
