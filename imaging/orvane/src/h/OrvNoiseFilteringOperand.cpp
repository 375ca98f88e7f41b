/*
 * Copies, prints and reads back the noise filtering operand through shared helpers, adding one
 * closing newline to the shared printout.
 */
#include "OrvNoiseFilteringOperand.h"

#include "orvPrintPointAdjust.h"

OrvErrorPtr OrvNoiseFilteringOperand::dup(OrvOperand *&copy) {
  return dupReporting(copy, "OrvNoiseFilteringOperand::dup", "Failed in 'new OrvNoiseFilteringOperand'.",
                      "src\\libNoiseFiltering.orvane\\OrvNoiseFilteringOperand");
}

std::ostream &OrvNoiseFilteringOperand::print(std::ostream &stream) {
  orvPrintPointAdjustOperand(stream, "OrvNoiseFilteringOperand", name, "ORV_NOISE_FILTERING_OPERAND",
                             "OrvNoiseFilteringParams:", params);
  return stream << "\n";
}

std::int32_t OrvNoiseFilteringOperand::extractTags(TagPacker &packer) {
  // The reset has to precede the read: a stream with only tag 101 then leaves 43.75 and 20 around
  // the boost it sets.
  params = OrvNoiseFilteringParams();
  return OrvNamedOperand::extractTags(packer);
}
