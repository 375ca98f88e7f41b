/*
 * Builds the synthetic frames and the records that the tests feed to the engine. The constructor
 * first turns the marks into a transmission map, then computes smooth colour content, keeps an
 * undarkened copy and stores the darkened samples. The infrared plane is mixed from the undarkened
 * plane 0 on the log scale and darkened last, so dust takes the same share of light from all four
 * planes. All planes share one buffer, one after another in row order, which is the layout handed
 * to `process`.
 */
#include "ombrel_frames.h"

#include <algorithm>
#include <cmath>

#include "ombrel_engine.h"

namespace ombrel::testing {

// The scale maps 0 to 0 and the top sample to itself. Adding 1 keeps the logarithm defined for a
// sample of 0, and `sample_of_log_code` inverts it without rounding.
double log_code(double sample, int32_t bitDepth) {
  const double top = top_sample_for(bitDepth);
  return top / std::log10(top + 1.0) * std::log10(sample + 1.0);
}

double sample_of_log_code(double code, int32_t bitDepth) {
  const double top = top_sample_for(bitDepth);
  return std::pow(10.0, code * std::log10(top + 1.0) / top) - 1.0;
}

uint16_t content(int plane, int32_t x, int32_t y, int32_t width, int32_t height, int32_t top) {
  // A frame one sample wide or high would divide by zero here, so its coordinate is fixed at 0.
  const double fx = width > 1 ? static_cast<double>(x) / (width - 1) : 0.0;
  const double fy = height > 1 ? static_cast<double>(y) / (height - 1) : 0.0;
  double share = 0.0;
  switch (plane) {
    case 0: share = 0.15 + 0.55 * fx + 0.1 * std::sin(fy * 6.0); break;
    case 1: share = 0.25 + 0.45 * fy; break;
    default: share = 0.6 - 0.3 * fx + 0.2 * fy; break;
  }
  // The shares stay between 0.05 and 0.8 for coordinates inside the frame, so the rounded value
  // fits below `top` and needs no clamp.
  return static_cast<uint16_t>(std::lround(share * top));
}

Frame::Frame(const FrameSpec &spec)
    : width_(spec.width),
      height_(spec.height),
      samples_(4 * static_cast<std::size_t>(spec.width) * spec.height),
      clean_(3 * static_cast<std::size_t>(spec.width) * spec.height),
      marked_(static_cast<std::size_t>(spec.width) * spec.height, 0) {
  const int32_t top = top_sample_for(spec.bitDepth);
  const std::size_t plane_size = static_cast<std::size_t>(width_) * height_;
  std::vector<double> transmission(plane_size, 1.0);
  for (const DustMark &mark : spec.marks) {
    for (int32_t y = mark.y - mark.radius; y <= mark.y + mark.radius; ++y) {
      for (int32_t x = mark.x - mark.radius; x <= mark.x + mark.radius; ++x) {
        // Marks may reach past the frame's edge; only the part inside it counts.
        if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
        const int32_t dx = x - mark.x, dy = y - mark.y;
        if (dx * dx + dy * dy > mark.radius * mark.radius) continue;
        // Overlapping marks multiply, so two of 0.5 leave 0.25, while the flag stays 1 and
        // `marked_count` counts the sample once.
        transmission[index(x, y)] *= mark.transmission;
        marked_[index(x, y)] = 1;
      }
    }
  }
  const double clear_code = log_code(spec.clearFraction * top, spec.bitDepth);
  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      const std::size_t i = index(x, y);
      for (int p = 0; p < 3; ++p) {
        const uint16_t v = content(p, x, y, width_, height_, top);
        clean_[p * plane_size + i] = v;
        samples_[p * plane_size + i] =
            static_cast<uint16_t>(std::lround(v * transmission[i]));
      }
      // Infrared log code = crosstalk × plane-0 log code + the clear level's
      // share, before the dust takes its light.
      const double plane0 = log_code(clean_[i], spec.bitDepth);
      // With a crosstalk of 0.1, a plane-0 code of 8000 and a clear code of 16000 give 800 + 14400
      // = 15200. Using the undarkened plane 0 keeps dust from entering twice.
      const double infrared_code = spec.crosstalk * plane0 + (1.0 - spec.crosstalk) * clear_code;
      const double infrared = sample_of_log_code(infrared_code, spec.bitDepth) * transmission[i];
      samples_[3 * plane_size + i] =
          static_cast<uint16_t>(std::clamp<long>(std::lround(infrared), 0, top));
    }
  }
}

uint16_t &Frame::at(int plane, int32_t x, int32_t y) {
  return samples_[plane * static_cast<std::size_t>(width_) * height_ + index(x, y)];
}

uint16_t Frame::at(int plane, int32_t x, int32_t y) const {
  return samples_[plane * static_cast<std::size_t>(width_) * height_ + index(x, y)];
}

uint16_t Frame::clean(int plane, int32_t x, int32_t y) const {
  return clean_[plane * static_cast<std::size_t>(width_) * height_ + index(x, y)];
}

int32_t Frame::marked_count() const {
  return static_cast<int32_t>(std::count(marked_.begin(), marked_.end(), 1));
}

OmbrelInfoStaticTag static_record(int32_t bitDepth) {
  return OmbrelInfoStaticTag{32, 2, 1, bitDepth, 2, 0, 0, 0};
}

OmbrelInfoDynamicTag dynamic_record(int32_t width, int32_t height) {
  // Bounds are inclusive, hence the -1. This record carries 0 where `region_record` has 1, with
  // bounds that span the whole frame.
  return OmbrelInfoDynamicTag{48, 1, width, height, 300, 0, 0, 0, 0, width - 1, height - 1, 0};
}

OmbrelInfoDynamicTag region_record(int32_t width, int32_t height, int32_t left, int32_t top,
                                   int32_t right, int32_t bottom) {
  return OmbrelInfoDynamicTag{48, 1, width, height, 300, 0, 1, left, top, right, bottom, 0};
}

}  // namespace ombrel::testing
