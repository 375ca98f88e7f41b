/*
 * Writes the record as labelled text for OrvSharpenRecommendDpi::print and the capability's
 * printout. Numbers follow the stream's own precision, and the facade test compares labels, order
 * and digits exactly, so a change here must be made there too.
 */
#include "OrvSharpenRecommendParams.h"

std::ostream &operator<<(std::ostream &stream, const OrvSharpenRecommendParams &params) {
  stream << "OrvSharpenRecommendParams:\n";
  stream << " ISO_COEFFICIENT_1 = " << params.iso_coefficient_1 << "\n";
  stream << " ISO_COEFFICIENT_2 = " << params.iso_coefficient_2 << "\n";
  stream << " Q_FACTOR_COEFFICIENT = " << params.q_factor_coefficient << "\n";
  stream << " SHADOW_DELTA_COEFFICIENT = " << params.shadow_delta_coefficient << "\n";
  stream << " FOCAL_LENGTH_COEFFICIENT = " << params.focal_length_coefficient << "\n";
  stream << " RESAMPLE_FACTOR_COEFFICIENT = " << params.resample_factor_coefficient << "\n";
  stream << " BALANCE_COEFFICIENT = " << params.balance_coefficient << "\n";
  return stream << " GRAY_POINT = " << params.gray_point << "\n";
}
