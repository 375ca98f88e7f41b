/*
 * Saves, sets and restores OpenMP's per-thread count, so construct and destroy on one thread.
 */
#include "decoder_team.h"

#include <omp.h>

namespace korvel {

DecoderTeam::DecoderTeam(int threads) {
  if (threads <= 0) return;
  before_ = omp_get_max_threads();
  omp_set_num_threads(threads);
}

DecoderTeam::~DecoderTeam() {
  if (before_ > 0) omp_set_num_threads(before_);
}

}  // namespace korvel
