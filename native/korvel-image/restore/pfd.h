// Pedestal filtering: the frame's tone curve acts on an edge-preserving smooth
// version of the neutral plane (the pedestal) instead of on the pixels, so
// strong curves keep texture and grain and edges get no halo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvel {

// The filter's parameters; the develop pipeline uses these defaults, with
// `shrink` set when it renders a preview.
struct PfdParams {
  std::vector<std::int32_t> gradientThresholdVec{82, 82, 74, 65, 57, 49, 49};  // never empty
  std::uint64_t nLevels = 8;
  double pedestalSigma = 0.9;
  double residualThresholdFactor = 0.8;
  double controlSignalGain = 1.4;
  std::int32_t controlSignalThreshold = 60;
  std::int32_t nBaseFilterPasses = 1;
  // The image is the full frame shrunk by this factor (a preview): the
  // pyramid is the full frame's without its finest levels, the ones the
  // shrink already averaged away, so the pedestal is smooth over the same
  // part of the picture as at full size. 1 (or 0) is the full frame.
  std::uint64_t shrink = 1;
};

// A row-major plane of signed 16-bit samples.
struct PfdPlane {
  std::size_t width = 0;
  std::size_t height = 0;
  std::vector<std::int16_t> samples;

  PfdPlane() = default;
  PfdPlane(std::size_t w, std::size_t h) : width(w), height(h), samples(w * h, 0) {}
  std::int16_t at(std::size_t y, std::size_t x) const { return samples[y * width + x]; }
  std::int16_t &at(std::size_t y, std::size_t x) { return samples[y * width + x]; }
};

// Runs the step in place on `pixels`: `length` signed 32-bit values, red,
// green, blue per pixel, rows one after the other, each 0..4095. `curve` is the
// 16-bit tone curve of 4096 entries 0..4095.
void run_pfd(const PfdParams &params, std::int32_t *pixels, std::size_t length,
             std::size_t columns, std::size_t rows, std::span<const std::uint16_t> curve);

// The building blocks, exposed for tests and benchmarks.
std::size_t pfd_kernel_size(const PfdParams &params);
std::size_t pfd_level_count(const PfdParams &params, std::size_t columns, std::size_t rows);
// The finest levels of the full frame's pyramid that a shrink by
// `params.shrink` leaves out: log2 of the factor, rounded.
std::int64_t pfd_shrunk_levels(const PfdParams &params);
// The level from which the base smoothing runs, and the detail threshold of
// each level 0 .. levels-2, for a pyramid of `levels` levels.
std::int64_t pfd_base_level(const PfdParams &params, std::int64_t levels);
std::vector<std::int32_t> pfd_level_thresholds(const PfdParams &params, std::int64_t levels);
PfdPlane pfd_pedestal(const PfdParams &params, const PfdPlane &neutral);
PfdPlane pfd_reduce(const PfdPlane &plane);
PfdPlane pfd_expand(const PfdPlane &coarse, std::size_t width, std::size_t height);
// `previous` is the control plane of the next coarser level, or null.
PfdPlane pfd_control(const PfdParams &params, const PfdPlane &image, const PfdPlane *previous,
                     std::int32_t threshold);
void pfd_smooth(const PfdParams &params, PfdPlane &image, const PfdPlane &control);

}  // namespace korvel
