/*
 * Each getter calls refresh before reading its field; a value index out of range yields 0.0
 * instead of an error.
 */
#include "sdEvidence.h"

sdEvidence::~sdEvidence() { delete[] values; }

const char *sdEvidence::getName() {
  refresh();
  return name;
}

std::int32_t sdEvidence::getType() {
  refresh();
  return type;
}

std::int32_t sdEvidence::getNumValues() {
  refresh();
  return numValues;
}

double sdEvidence::getValue(std::int32_t index) {
  refresh();
  return index >= 0 && index < numValues ? values[index] : 0.0;
}
