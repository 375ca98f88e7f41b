// How many samples the correction would take as defective, without changing
// the frame: the correction's defect test, applied to every sample.
#include "ombrel_engine.h"

namespace ombrel {

namespace {

struct DefectTest {
  const float *log;
  float kk;
  float g;
  float o;
  float threshold;

  // An undefined deficit, or one equal to T, does not count.
  bool operator()(uint16_t visible, uint16_t infrared) const {
    return o - (log[infrared] - kk * log[visible]) * g > threshold;
  }
};

DefectTest defect_test(OmbrelEngineBase &engine) {
  float kk = engine.effectiveCrosstalk(engine.crosstalk);
  if (kk == 1.0f) kk = 0.99999f;
  return DefectTest{engine.logTable, kk, 1.0f / (1.0f - kk), engine.clearLevel,
                    engine.defectThreshold(engine.crosstalk, engine.staticInfo.bitDepth)};
}

}  // namespace

void OmbrelEngineBase::countDefects(const uint16_t *planes, int32_t width, int32_t height) {
  countDefectsInRegion(planes, width, height, 0, 0, width - 1, height - 1);
}

void OmbrelEngineBase::countDefectsInRegion(const uint16_t *planes, int32_t width, int32_t height,
                                            int32_t regionLeft, int32_t regionTop,
                                            int32_t regionRight, int32_t regionBottom) {
  const DefectTest is_defective = defect_test(*this);
  const std::size_t plane_size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const uint16_t *visible = planes;
  const uint16_t *infrared = planes + 3 * plane_size;
  uint32_t defects = 0;
  for (int32_t y = regionTop; y <= regionBottom; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * width;
    for (int32_t x = regionLeft; x <= regionRight; ++x) {
      if (is_defective(visible[row + x], infrared[row + x])) ++defects;
    }
  }
  defectCount = defects;
  sampleCount = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
}

}  // namespace ombrel
