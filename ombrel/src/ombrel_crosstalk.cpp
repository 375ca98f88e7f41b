// Crosstalk k of colour plane 0 into the infrared plane, and the clear level
// o of the crosstalk-free infrared log code, measured from the frame itself.
//
// k is a weighted mean of how far the infrared log code moves with the plane-0
// log code between the four quadrants of 8 × 8 blocks; o is the mean of the
// crosstalk-free infrared log code weighted by the square of the sample.
#include "ombrel_engine.h"

namespace ombrel {

namespace {

constexpr int kBlock = 8;
constexpr int kQuadrants = 4;

// Mean of one 4 × 4 quadrant of an 8 × 8 block, summed row by row.
float quadrant_mean(const float block[kBlock][kBlock], int row0, int column0) {
  float sum = 0.0f;
  for (int r = row0; r < row0 + 4; ++r)
    for (int c = column0; c < column0 + 4; ++c) sum += block[r][c];
  return sum * 0.0625f;
}

}  // namespace

void OmbrelEngineBase::estimateCrosstalk(const uint16_t *planes) {
  const int32_t width = dynamicInfo.width;
  const int32_t height = dynamicInfo.height;
  const int32_t left = dynamicInfo.regionLeft;
  const int32_t top = dynamicInfo.regionTop;
  const std::size_t plane_size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const uint16_t *visible = planes;
  const uint16_t *infrared = planes + 3 * plane_size;

  const int32_t step =
      samplingStep(static_cast<uint32_t>(width) * static_cast<uint32_t>(height));
  const int32_t band_count = ((dynamicInfo.regionBottom - top + 1) / kBlock) / step;
  const int32_t block_count = ((dynamicInfo.regionRight - left + 1) / kBlock) / step;

  blockWeightSum = 0.0;
  blockRatioSum = 0.0;
  visibleLogSum = 0.0;
  infraredLogSum = 0.0;
  sampleWeightSum = 0.0;

  for (int32_t band = 0; band < band_count; ++band) {
    const uint16_t *visible_rows[kBlock];
    const uint16_t *infrared_rows[kBlock];
    for (int r = 0; r < kBlock; ++r) {
      const std::size_t row = static_cast<std::size_t>(top + (kBlock * band + r) * step);
      visible_rows[r] = visible + row * width + left;
      infrared_rows[r] = infrared + row * width + left;
    }
    accumulateBand(visible_rows, infrared_rows, block_count, step);
  }

  const float k =
      blockWeightSum != 0.0 ? static_cast<float>(blockRatioSum / blockWeightSum) : 0.0f;
  crosstalk = k;
  // Without a single non-zero infrared sample there is no clear level: it is
  // left undefined, and an undefined level takes no sample as defective.
  clearLevel = static_cast<float>((infraredLogSum / sampleWeightSum -
                                   k * visibleLogSum / sampleWeightSum) *
                                  (1.0 / (1.0 - k)));
}

void OmbrelEngineBase::accumulateBand(const uint16_t *const visibleRows[8],
                                      const uint16_t *const infraredRows[8], int32_t blockCount,
                                      int32_t step) {
  const float minimum_infrared = minimumInfraredSample();
  // The infrared light seen so far in the band: it weights every later block.
  uint32_t running_infrared = 0;
  float visible_log[kBlock][kBlock];
  float infrared_log[kBlock][kBlock];

  for (int32_t block = 0; block < blockCount; ++block) {
    bool usable = true;
    for (int r = 0; r < kBlock; ++r) {
      for (int x = 0; x < kBlock; ++x) {
        const std::size_t column = static_cast<std::size_t>((kBlock * block + x) * step);
        const uint16_t ir = infraredRows[r][column];
        const uint16_t v = visibleRows[r][column];
        if (!(static_cast<float>(ir) > minimum_infrared)) {
          usable = false;
          continue;
        }
        running_infrared += ir;
        const float li = logTable[ir];
        const float lv = logTable[v];
        infrared_log[r][x] = li;
        visible_log[r][x] = lv;
        const double w = static_cast<double>(static_cast<uint32_t>(ir) * ir);
        visibleLogSum += lv * w;
        infraredLogSum += li * w;
        sampleWeightSum += w;
      }
    }
    if (!usable) continue;

    static const int kCorner[kQuadrants][2] = {{0, 0}, {0, 4}, {4, 0}, {4, 4}};
    float visible_mean[kQuadrants];
    float infrared_mean[kQuadrants];
    for (int q = 0; q < kQuadrants; ++q) {
      visible_mean[q] = quadrant_mean(visible_log, kCorner[q][0], kCorner[q][1]);
      infrared_mean[q] = quadrant_mean(infrared_log, kCorner[q][0], kCorner[q][1]);
    }
    const float vm = (visible_mean[0] + visible_mean[1] + visible_mean[2] + visible_mean[3]) * 0.25f;
    const float im =
        (infrared_mean[0] + infrared_mean[1] + infrared_mean[2] + infrared_mean[3]) * 0.25f;
    const double running = static_cast<double>(running_infrared);
    for (int q = 0; q < kQuadrants; ++q) {
      const float dv = visible_mean[q] - vm;
      const float di = infrared_mean[q] - im;
      if (dv == 0.0f) continue;
      const float ratio = di / dv;
      if (!(ratio >= -0.125f && ratio <= 0.425f)) continue;
      const float contrast = dv * 0.70710677f;
      const double weight = static_cast<double>(contrast * contrast) * (running * running);
      blockWeightSum += weight;
      blockRatioSum += ratio * weight;
    }
  }
}

}  // namespace ombrel
