/*
 * Writes one scene's sharpening result as a title and a value.
 */
#include "OrvSharpenAdjustResults.h"

std::ostream &operator<<(std::ostream &stream, const OrvSharpenAdjustResults &results) {
  return stream << "OrvSharpenAdjustResults\n"
                << "  sharpenAdjust = " << results.sharpenAdjust << "\n";
}
