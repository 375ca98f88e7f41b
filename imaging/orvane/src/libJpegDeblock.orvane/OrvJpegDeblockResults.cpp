/*
 * Prints the four values one to a line, with the flag spelled out as true or false.
 */
#include "OrvJpegDeblockResults.h"

std::ostream &operator<<(std::ostream &stream, const OrvJpegDeblockResults &r) {
  return stream << "# OrvJpegDeblockResults:\n"
                << "  imageWidth    = " << r.imageWidth << "\n"
                << "  imageHeight   = " << r.imageHeight << "\n"
                << "  compLevel     = " << r.compLevel << "\n"
                << "  bDoDeblocking = " << (r.bDoDeblocking ? "true" : "false") << "\n";
}
