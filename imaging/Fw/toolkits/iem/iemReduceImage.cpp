/*
 * Halves a working handle with iemAggregate until either limit ends the loop: 100 rows with
 * minRows 30 become 50, then 25.
 */
#include "iemReduceImage.h"

#include "iemAggregate.h"

IemImage iemReduceImage(const IemImage &in, std::int32_t maxSteps, std::int32_t minRows) {
  if (in.getBody() == nullptr) in.checkValid("iemReduceImage");
  IemImage current = in;
  for (std::int32_t steps = 0; current.getRows() > minRows && steps < maxSteps; ++steps)
    current = iemAggregate(current, 2, 2, true);
  return current;
}
