/*
 * Lets the four exact angles pass and throws for others; -90 and 360 are refused, not normalised.
 */
#include "piQuarterTurn.h"

#include "ImaError.h"
#include "droskFormat.h"

void piRequireQuarterTurn(std::int32_t angle, const char *file) {
  if (angle == 0 || angle == 90 || angle == 180 || angle == 270) return;
  throw ImaError(13, droskFormat("Angle %d is not one of 0, 90, 180 and 270 degrees", static_cast<int>(angle)), file,
                 __LINE__);
}
