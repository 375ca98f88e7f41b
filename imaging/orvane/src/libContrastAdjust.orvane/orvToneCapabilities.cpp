/*
 * Serves the tone facades' fixed differences from one constant table, searched by class name. The
 * acquire form and the print line are both derived from a row: the first looks the row up itself,
 * the second is handed one. Rows are returned by address into the table, so they stay valid for
 * the whole process and are never freed.
 */
#include "orvToneCapabilities.h"

namespace orv_tone_capabilities {

constexpr const char *kBegin = "#Begin <facade> Version = <version>";
constexpr OrvFacadeCatch kBadAlloc = OrvFacadeCatch::badAllocThenCatchAll;

// The rows are filled by position, so their order must follow the struct's fields. A row that
// stops at the catch form gets the default code 202; the last row adds its own, 1.
const OrvToneCapabilityRow kRows[] = {
    {"OrvContrastAdjustCapability", "OrvContrastAdjustCapabilityImpl", "OrvContrastAdjustDPI", "contrast",
     "contrast.map", "04.00", kBegin, "Error!", "Error!", false, kBadAlloc},
    {"OrvToneHelperCapability", "OrvToneHelperCapabilityImpl", "OrvToneHelperDpi", "tonehelper", "tonehelper.map",
     "04.00", kBegin, "Error!", "Error!", false, kBadAlloc},
    {"OrvShastaCapability", "OrvShastaCapabilityImpl", "OrvShastaDpi", "shasta", "shasta.map", "04.00", kBegin,
     "Error!", "Error!", false, kBadAlloc},
    {"OrvFlareCapability", "OrvFlareCapabilityImpl", "OrvFlareDpi", "flare", "flare.map", "04.01",
     "#Begin <facade>Version = <version>", "Error!", "Error!", false, kBadAlloc},
    {"OrvFugcCapability", "OrvFugcCapabilityImpl", "OrvFugcLutDpi", "fugc", nullptr, "04.02", kBegin, "Error!",
     "Error!", false, kBadAlloc},
    {"OrvFalloffCapability", "OrvFalloffCapabilityImpl", "OrvFalloffDPI", "falloff", nullptr, "01.03", kBegin,
     "Error!", "Error!", true, kBadAlloc},
    {"OrvCitrasCapability", "OrvCitrasCapabilityImpl", "OrvCitrasDPI", "citras", nullptr, "01.03", kBegin, "Error!",
     "Error!", false, kBadAlloc},
    {"OrvAstCapability", "OrvAstCapabilityImpl", "OrvAstDPI", "ast", nullptr, "01.06", kBegin, "Error!", "Error!", false,
     kBadAlloc},
    {"OrvDeiCapability", "OrvDeiCapabilityImpl", "OrvDeiDPI", "dei", nullptr, "01.02", kBegin, "Error!", "Error!", false,
     OrvFacadeCatch::catchAll},
    {"OrvAseaCapability", "OrvAseaCapabilityImpl", "OrvAseaDPI", "", nullptr, "01.01", kBegin,
     "Error: Unable to getParams.", "Error: Unable to getResults.", false, kBadAlloc, 1},
};

void replace(std::string &text, const std::string &from, const std::string &to) {
  // Replaces the first occurrence alone and leaves the text unchanged when there is none.
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

}  // namespace orv_tone_capabilities

const OrvToneCapabilityRow *orvToneCapability(const std::string &facade) {
  for (const OrvToneCapabilityRow &row : orv_tone_capabilities::kRows)
    if (facade == row.facade) return &row;
  return nullptr;
}

OrvAcquireForm orvToneAcquireForm(const char *facade) {
  OrvAcquireForm form;
  // An unknown name leaves the form as it was constructed.
  if (const OrvToneCapabilityRow *row = orvToneCapability(facade)) form.facadeBadAllocCode = row->badAllocCode;
  return form;
}

std::string orvToneBeginLine(const OrvToneCapabilityRow &row) {
  std::string line = row.beginLine;
  // For the flare row "#Begin <facade>Version = <version>" becomes "#Begin
  // OrvFlareCapabilityVersion = 04.01".
  orv_tone_capabilities::replace(line, "<facade>", row.facade);
  orv_tone_capabilities::replace(line, "<version>", row.version);
  return line;
}
