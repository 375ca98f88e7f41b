// The coefficients of the sharpening recommendation, as a parameter file
// gives them. Its own record (copies own their texts) so that a scene's
// capability keeps what it selected however the cache changes.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

struct OrvSharpenRecommendParams {
  std::string key;
  std::string version;
  double iso_coefficient_1 = 2.1658;
  double iso_coefficient_2 = 0.3777;
  double q_factor_coefficient = 0.0054;
  double shadow_delta_coefficient = 0.00029;
  double focal_length_coefficient = 0.2145;
  double resample_factor_coefficient = 0.2509;
  double balance_coefficient = 0.001235;
  std::int32_t gray_point = 1679;
  // The line of the first value that did not read; 0 when all read.
  std::int16_t errorLine = 0;
};

// "OrvSharpenRecommendParams:" and one labelled line per coefficient (the
// key and version are not shown).
std::ostream &operator<<(std::ostream &stream, const OrvSharpenRecommendParams &params);
