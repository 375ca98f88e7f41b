// Synthetic frames for the defect-correction tests: three colour planes of
// known content and an infrared plane whose log code follows plane 0 by a
// chosen crosstalk, with dust marks that darken all four planes alike.
#pragma once

#include <memory>

#include <cstdint>
#include <utility>
#include <vector>

#include "ombrel_api.h"
#include "ombrel_records.h"

namespace ombrel::testing {

// A circular mark: every plane's light at the covered samples is multiplied
// by `transmission`.
struct DustMark {
  int32_t x;
  int32_t y;
  int32_t radius;  // 0: one sample
  double transmission;
};

struct FrameSpec {
  FrameSpec(int32_t width, int32_t height, int32_t bitDepth = 14, double crosstalk = 0.1,
            double clearFraction = 0.92, std::vector<DustMark> marks = {})
      : width(width),
        height(height),
        bitDepth(bitDepth),
        crosstalk(crosstalk),
        clearFraction(clearFraction),
        marks(std::move(marks)) {}

  int32_t width;
  int32_t height;
  int32_t bitDepth;
  double crosstalk;      // share of plane 0's log code seen in the infrared
  double clearFraction;  // clear film's infrared level as a fraction of M
  std::vector<DustMark> marks;
};

class Frame {
 public:
  explicit Frame(const FrameSpec &spec);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  uint16_t *planes() { return samples_.data(); }
  const std::vector<uint16_t> &samples() const { return samples_; }
  std::vector<uint16_t> &samples() { return samples_; }

  uint16_t &at(int plane, int32_t x, int32_t y);
  uint16_t at(int plane, int32_t x, int32_t y) const;
  // The colour sample before any mark was applied.
  uint16_t clean(int plane, int32_t x, int32_t y) const;
  bool marked(int32_t x, int32_t y) const { return marked_[index(x, y)] != 0; }
  int32_t marked_count() const;

 private:
  std::size_t index(int32_t x, int32_t y) const {
    return static_cast<std::size_t>(y) * width_ + x;
  }

  int32_t width_;
  int32_t height_;
  std::vector<uint16_t> samples_;
  std::vector<uint16_t> clean_;
  std::vector<uint8_t> marked_;
};

// The smooth colour content of the frames: gradients in three directions.
uint16_t content(int plane, int32_t x, int32_t y, int32_t width, int32_t height, int32_t top);

// The log code of the library's scale, in double precision.
double log_code(double sample, int32_t bitDepth);
double sample_of_log_code(double code, int32_t bitDepth);

OmbrelInfoStaticTag static_record(int32_t bitDepth = 14);

// An engine that ends itself when the test lets go of it.
struct EngineDeleter {
  void operator()(OmbrelEngine *engine) const { end(engine); }
};
using EnginePtr = std::unique_ptr<OmbrelEngine, EngineDeleter>;

inline EnginePtr make_engine(int32_t bitDepth = 14) { return EnginePtr(begin(101, static_record(bitDepth))); }

// The record the native stage sends: the planes word is only checked for 0 in
// the host build, so it carries a token.
OmbrelInfoDynamicTag dynamic_record(int32_t width, int32_t height);
OmbrelInfoDynamicTag region_record(int32_t width, int32_t height, int32_t left, int32_t top,
                                   int32_t right, int32_t bottom);

}  // namespace ombrel::testing
