/*
 * Manages the value array of evidence set from outside; resizing discards the old numbers.
 */
#include "sdSettableEvidence.h"

sdSettableEvidence::sdSettableEvidence(const char *name_, std::int32_t type_, std::int32_t count) {
  name = name_;
  type = type_;
  setNumValues(count);
}

void sdSettableEvidence::setNumValues(std::int32_t count) {
  delete[] values;
  // Emptied before allocating, so a throwing new leaves no values and a count of 0.
  values = nullptr;
  numValues = 0;
  if (count < 1) return;
  values = new double[static_cast<std::size_t>(count)]();
  numValues = count;
}

void sdSettableEvidence::setValue(std::int32_t index, double value) {
  if (index >= 0 && index < numValues) values[index] = value;
}
