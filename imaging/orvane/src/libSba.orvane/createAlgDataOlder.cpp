#include <cstring>

#include "SbaCodes.h"
#include "SbaEntries.h"

namespace create_alg_data_older {

// What the older callers set aside for the statistics: the minima and the
// first maxima.
constexpr std::size_t kOlderStatsBytes = 16;

}  // namespace create_alg_data_older

using namespace create_alg_data_older;

extern "C" std::int32_t IMA_CDECL createAlgDataOlder(const SbaImage *image, std::int16_t *const *planeBase,
                                                     std::int32_t wantHue, std::int32_t wantSaturation,
                                                     std::int16_t *stats, SbaSampleGrid *grid,
                                                     const SbaAdjust *adjust, const std::int16_t *adjustReference,
                                                     std::int16_t *offsets, std::int32_t flags, std::int32_t reserved,
                                                     const std::int16_t *floor) {
  if (stats == nullptr || grid == nullptr) return kSbaBadArgument;
  // The sampling fills a whole statistics record; the caller's block keeps
  // only its start, so the rest never lands in the caller's neighbours.
  SbaChannelStats full;
  std::memset(&full, 0, sizeof full);
  std::memcpy(&full, stats, kOlderStatsBytes);
  SbaSampleGrid turned = *grid;
  turned.rows = grid->columns;
  turned.columns = grid->rows;
  const std::int32_t code = createAlgData(image, planeBase, wantHue, wantSaturation, &full, &turned, adjust,
                                          adjustReference, offsets, flags, reserved, floor);
  *grid = turned;
  grid->rows = turned.columns;
  grid->columns = turned.rows;
  std::memcpy(stats, &full, kOlderStatsBytes);
  return code;
}
