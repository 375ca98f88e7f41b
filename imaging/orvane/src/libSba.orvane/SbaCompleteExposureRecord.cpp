/*
 * Narrows 32-bit program outputs from fixed positions into 16-bit fields of an exposure record,
 * adding the aim to four density groups. The tail of the outputs opens the list in pred, followed
 * by one short from stats, the 45 balance settings and zeros. The record's tsxd[0] is read here
 * but not set, so it must be filled before the call.
 */
#include "SbaCompleteExposureRecord.h"

#include "SbaAxes.h"

namespace sba_complete_exposure_record {

// A density group: three channels of output plus aim, then the N of the
// fourth output plus aim N, divided by √3.
void densities(const std::int32_t *outputs, std::int32_t first, const std::int32_t *aim, std::int16_t *group) {
  for (int c = 0; c < 3; ++c) group[c] = static_cast<std::int16_t>(outputs[first + c] + aim[c]);
  group[3] = static_cast<std::int16_t>(SbaAxes::roundedDivide((outputs[first + 3] + aim[3]) * 100000, 173205));
}

}  // namespace sba_complete_exposure_record

using sba_complete_exposure_record::densities;

void SbaCompleteExposureRecord(std::int32_t outputCount, const std::int32_t *outputs, const std::int32_t *framePoint,
                               const std::int32_t *aim, const SbaFrameStats *stats, const SbaPcodeParams *params,
                               std::int32_t, SbaExposureRecord *record) {
  SbaExposureRecord &x = *record;
  // Output 22 supplies the first value; framePoint[0] is not read.
  x.framefpo[0] = static_cast<std::int16_t>(outputs[22]);
  x.framefpo[1] = static_cast<std::int16_t>(framePoint[1]);
  x.framefpo[2] = static_cast<std::int16_t>(framePoint[2]);
  densities(outputs, 0, aim, x.ave_den);
  densities(outputs, 4, aim, x.min_den);
  densities(outputs, 8, aim, x.max_den);
  densities(outputs, 25, aim, x.edgeave);
  for (int i = 0; i < 5; ++i) {
    x.classification[i] = static_cast<std::int16_t>(outputs[17 + i]);
    x.modelUsed[i] = static_cast<std::int16_t>(outputs[12 + i]);
  }
  x.efreq = static_cast<std::int16_t>(outputs[24]);
  x.green_efreq = stats->shorts[13];
  // A difference of 1000 gives 1190000 / 170000 = 7.
  x.exposureLevel = static_cast<std::int16_t>(SbaAxes::roundedDivide((x.tsxd[0] - aim[3]) * 1190, 170000));
  // With 135 outputs m is 104, and 104 + 1 + 45 fills the 150 entries exactly; with 31 outputs m
  // is 0 and the settings start at pred[1].
  const std::int32_t m = outputCount - 31;
  for (std::int32_t i = 0; i < m; ++i) x.pred[i] = static_cast<std::int16_t>(outputs[31 + i]);
  x.pred[m] = stats->shorts[11];
  std::int32_t i = m + 1;
  for (std::int32_t k = 0; k < 45 && i < 150; ++k) x.pred[i++] = params->value[k];
  while (i < 150) x.pred[i++] = 0;
  x.numpred = static_cast<std::int16_t>(m + 45);
}
