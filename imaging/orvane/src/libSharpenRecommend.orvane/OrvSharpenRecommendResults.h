// The one number the sharpening recommendation produces: 0.0 until an
// analysis has computed it.
#pragma once

#include <ostream>

struct OrvSharpenRecommendResults {
  double sharpeningRecommendation = 0.0;
};

// "OrvSharpenRecommendResults:" and " Sharpening Recommendation: <value>".
std::ostream &operator<<(std::ostream &stream, const OrvSharpenRecommendResults &results);
