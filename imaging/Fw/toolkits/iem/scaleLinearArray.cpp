#include "scaleLinearArray.h"

void scaleLinearArray(IemLinearArray &array, double x) {
  for (std::int32_t i = 0; i < array.getSize(); ++i) array.at(i) *= x;
}
