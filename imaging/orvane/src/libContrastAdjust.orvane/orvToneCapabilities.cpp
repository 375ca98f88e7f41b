#include "orvToneCapabilities.h"

namespace orv_tone_capabilities {

constexpr const char *kBegin = "#Begin <facade> Version = <version>";

const OrvToneCapabilityRow kRows[] = {
    {"OrvContrastAdjustCapability", "OrvContrastAdjustCapabilityImpl", "OrvContrastAdjustDPI", "contrast",
     "contrast.map", "04.00", kBegin, "Error!", "Error!", false},
    {"OrvToneHelperCapability", "OrvToneHelperCapabilityImpl", "OrvToneHelperDpi", "tonehelper", "tonehelper.map",
     "04.00", kBegin, "Error!", "Error!", false},
    {"OrvShastaCapability", "OrvShastaCapabilityImpl", "OrvShastaDpi", "shasta", "shasta.map", "04.00", kBegin,
     "Error!", "Error!", false},
    {"OrvFlareCapability", "OrvFlareCapabilityImpl", "OrvFlareDpi", "flare", "flare.map", "04.01",
     "#Begin <facade>Version = <version>", "Error!", "Error!", false},
    {"OrvFugcCapability", "OrvFugcCapabilityImpl", "OrvFugcLutDpi", "fugc", nullptr, "04.02", kBegin, "Error!",
     "Error!", false},
    {"OrvFalloffCapability", "OrvFalloffCapabilityImpl", "OrvFalloffDPI", "falloff", nullptr, "01.03", kBegin,
     "Error!", "Error!", true},
    {"OrvCitrasCapability", "OrvCitrasCapabilityImpl", "OrvCitrasDPI", "citras", nullptr, "01.03", kBegin, "Error!",
     "Error!", false},
    {"OrvAstCapability", "OrvAstCapabilityImpl", "OrvAstDPI", "ast", nullptr, "01.06", kBegin, "Error!", "Error!", false},
    {"OrvDeiCapability", "OrvDeiCapabilityImpl", "OrvDeiDPI", "dei", nullptr, "01.02", kBegin, "Error!", "Error!", false},
    {"OrvAseaCapability", "OrvAseaCapabilityImpl", "OrvAseaDPI", "", nullptr, "01.01", kBegin,
     "Error: Unable to getParams.", "Error: Unable to getResults.", false, 1},
};

void replace(std::string &text, const std::string &from, const std::string &to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

}  // namespace orv_tone_capabilities

const OrvToneCapabilityRow *orvToneCapability(const std::string &facade) {
  for (const OrvToneCapabilityRow &row : orv_tone_capabilities::kRows)
    if (facade == row.facade) return &row;
  return nullptr;
}

std::string orvToneBeginLine(const OrvToneCapabilityRow &row) {
  std::string line = row.beginLine;
  orv_tone_capabilities::replace(line, "<facade>", row.facade);
  orv_tone_capabilities::replace(line, "<version>", row.version);
  return line;
}
