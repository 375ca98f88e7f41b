/*
 * Prints the recommendation at the stream's own precision: 1.472616 shows as 1.47262 by default.
 */
#include "OrvSharpenRecommendResults.h"

std::ostream &operator<<(std::ostream &stream, const OrvSharpenRecommendResults &results) {
  return stream << "OrvSharpenRecommendResults:\n Sharpening Recommendation: " << results.sharpeningRecommendation
                << "\n";
}
