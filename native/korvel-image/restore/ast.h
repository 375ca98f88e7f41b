// AST: keeps the colourfulness of a frame in step with its tone curve. The
// curve acts on each pixel's neutral and the colour differences from it are
// scaled by a gain that follows the local slope of the curve.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

namespace korvel {

// The step's parameters; the develop pipeline always uses these defaults.
struct AstParams {
  std::uint64_t half_width = 10;
  float knee = 1.0f;
  float slope_min = -8.0f;
  float slope_max = 8.0f;
  float low_factor = 0.5f;
  float high_blend = 0.5f;
  float slope_scale = 500.0f;
};

// 4096 gains with 14 fraction bits (16384 = 1.0) for the 16-bit tone curve
// `curve` (4096 entries 0..4095).
std::vector<std::int32_t> ast_gain_table(const AstParams &params,
                                         std::span<const std::int16_t> curve);
std::vector<std::int32_t> ast_gain_table(const AstParams &params,
                                         std::span<const std::uint16_t> curve);

// Applies the step to one working row (red, green, blue floats per pixel).
void apply_ast_row(std::span<float> row, std::span<const std::int16_t> curve,
                   std::span<const std::int32_t> gains);
void apply_ast_row(std::span<float> row, std::span<const std::uint16_t> curve,
                   std::span<const std::int32_t> gains);

// Applies the step to every working row, rows in parallel. `rows` is any
// random-access container of contiguous float rows (such as WorkingRows);
// `curve` any contiguous container of the 4096 signed or unsigned 16-bit
// curve entries.
template <typename Rows, typename Curve>
void apply_ast_rows(Rows &rows, const Curve &curve, std::span<const std::int32_t> gains) {
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, rows.size()),
                    [&](const tbb::blocked_range<std::size_t> &range) {
                      for (std::size_t y = range.begin(); y != range.end(); ++y)
                        apply_ast_row(std::span<float>(rows[y].data(), rows[y].size()),
                                      std::span(curve), gains);
                    });
}

}  // namespace korvel
