/*
 * Writes the settings as text for people to read. The heading goes out first, the shared helper
 * prints the block-average settings into the same stream, and the remaining fields follow in the
 * order in which the record declares them.
 */
#include "OrvAseaParams.h"

#include "orvPrintBlockToneSettings.h"

std::ostream &operator<<(std::ostream &stream, const OrvAseaParams &p) {
  // The heading is written while the argument is evaluated, so it precedes the helper's lines.
  orvPrintBlockToneSettings(stream << "# OrvAseaParams:\n", p);
  return stream << "  gray = " << p.gray << "\n"
                << "  neutralButton = " << p.neutralButton << "\n"
                << "  range = " << p.range << "\n"
                << "  zeta = " << p.zeta << "\n"
                << "  delta = " << p.delta << "\n"
                << "  minDelta = " << p.minDelta << "\n"
                << "  deltaFactor = " << p.deltaFactor << "\n"
                << "  contrastAdjustValue = " << p.contrastAdjustValue << "\n"
                << "  contrastAdjustment = " << p.contrastAdjustment << "\n"
                << "  flareAdjustValue = " << p.flareAdjustValue << "\n"
                << "  flareAdjustment = " << p.flareAdjustment << "\n"
                << "  cornerAdjustValue = " << p.cornerAdjustValue << "\n"
                << "  cornerAdjustment = " << p.cornerAdjustment << "\n"
                << "  frontSelection = " << p.frontSelection << "\n"
                << "  backSelection = " << p.backSelection << "\n";
}
