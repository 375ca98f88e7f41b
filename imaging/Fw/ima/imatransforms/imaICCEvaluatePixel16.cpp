/*
 * Hands one pixel straight to the effect's applyToPixel, with Short fixed as the sample type on
 * both sides.
 */
#include "imaICCEvaluatePixel16.h"

#include "ImaICCEffectOperation.h"

void imaICCEvaluatePixel16(ImaICCEffectOperation &effect, std::int16_t *source, std::int16_t *destination,
                           double sourceRange, double destinationRange) {
  effect.applyToPixel(source, ImaDataType::Short, destination, ImaDataType::Short, sourceRange, destinationRange);
}
