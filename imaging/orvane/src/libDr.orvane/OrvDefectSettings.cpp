/*
 * Prints the held parameter file, or a fixed line without one.
 */
#include "OrvDefectSettings.h"

OrvDefectSettings::~OrvDefectSettings() = default;

std::ostream &OrvDefectSettings::print(std::ostream &stream) {
  if (!dpi) return stream << "NULL settings\n";
  return dpi->print(stream);
}
