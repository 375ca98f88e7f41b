#include "cnCreateDebugTextToolStrings.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "OrvCitrasCapability.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvDttCapability.h"
#include "OrvFalloffCapability.h"
#include "OrvPfdCapability.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathFindCapability.h"

namespace cn_create_debug_text_tool_strings {

const char *const kFunction = "createDebugTextToolStrings";

// "%04x" of the low 16 bits.
std::string fourHexDigits(std::uint32_t bits) {
  char digits[8] = {};
  const auto written = std::to_chars(digits, digits + sizeof digits, bits & 0xFFFFu, 16);
  const std::string text(digits, written.ptr);
  return std::string(4 - text.size(), '0') + text;
}

// The contrast capability changed the slopes it was given; a slope that is
// not a number counts as changed.
OrvErrorPtr contrastUsed(OrvContrastAdjustCapability &contrast, bool &used) {
  used = false;
  if (!contrast.isAnalysisEnabled) return orvNoError;
  OrvContrastAdjustResults results;
  OrvContrastAdjustParams params;
  if (OrvErrorPtr status = contrast.getResults(results); status != orvNoError) return status;
  if (OrvErrorPtr status = contrast.getParams(params); status != orvNoError) return status;
  used = !(results.lowSlope == params.lowInitialSlope) || !(results.highSlope == params.highInitialSlope);
  return orvNoError;
}

}  // namespace cn_create_debug_text_tool_strings

OrvErrorPtr cnCreateDebugTextToolStrings(const DroskSmartPtr<OrvScene> &scene, const std::string &pathName,
                                         const CnDebugText &text) {
  namespace here = cn_create_debug_text_tool_strings;
  const char *const function = here::kFunction;
  const PathSite site{function, text.file, __LINE__};
  if (!scene) return OrvError::create(1, function, "Parameter scene is null.", text.file, __LINE__);
  DroskSmartPtr<OrvDttCapability> dtt;
  DroskSmartPtr<OrvCitrasCapability> citras;
  DroskSmartPtr<OrvPfdCapability> pfd;
  DroskSmartPtr<OrvContrastAdjustCapability> contrast;
  DroskSmartPtr<OrvFalloffCapability> falloff;
  OrvErrorPtr status = pathFindCapability(*scene, "dtt", "Dtt", site, dtt);
  if (status == orvNoError) status = pathFindCapability(*scene, "citras", "Citras", site, citras);
  if (status == orvNoError) status = pathFindCapability(*scene, "pfd", "Pfd", site, pfd);
  if (status == orvNoError) status = pathFindCapability(*scene, "contrast", "Contrast Adjust", site, contrast);
  if (status == orvNoError && text.reportsFalloff)
    status = pathFindCapability(*scene, "falloff", "Fall off", site, falloff);
  if (status != orvNoError) return status;

  OrvDttParams params;
  if (status = dtt->getParams(params); status != orvNoError)
    return orvPropagateError(status, function, text.file, __LINE__);
  std::vector<OrvDttParam> entries;
  for (const OrvDttParam &entry : params.entries)
    if (entry.pathName == pathName) entries.push_back(entry);

  char letter = 'Z';
  std::uint32_t bits = 0;
  if (!params.unsupportedSourceType) {
    bool contrastChanged = false;
    if (status = here::contrastUsed(*contrast, contrastChanged); status != orvNoError)
      return orvPropagateError(status, function, text.file, __LINE__);
    struct Condition {
      const char *calculation;
      bool holds;
    };
    const Condition conditions[] = {
        {"ARF_ON", citras->isAnalysisEnabled || pfd->isAnalysisEnabled},
        {"CA_USED", contrastChanged},
        {"FALL_OFF_RAN", text.reportsFalloff && falloff->isAnalysisEnabled && falloff->runFalloff()},
    };
    for (const Condition &condition : conditions) {
      if (!condition.holds) continue;
      const OrvDttParam *entry = nullptr;
      for (const OrvDttParam &candidate : entries)
        if (candidate.calculation == condition.calculation) {
          entry = &candidate;
          break;
        }
      if (entry == nullptr)
        return OrvError::create(1, function, "Dpi does not match calculation.", text.file, __LINE__);
      bits |= 1u << (static_cast<std::uint32_t>(entry->bitNumber) & 31u);
    }
    letter = text.letter;
  }

  // Replacing what an earlier analysis of the scene left.
  OrvSceneContextPtr context;
  if (status = scene->getSceneContext(context); status != orvNoError)
    return orvPropagateError(status, function, text.file, __LINE__);
  if (!context) return OrvError::create(1, function, "Can't get scene context.", text.file, __LINE__);
  if (status = context->insert("debugTextTool1", 1, &letter, true); status != orvNoError)
    return orvPropagateError(status, function, text.file, __LINE__);
  const std::string digits = here::fourHexDigits(bits);
  if (status = context->insert("debugTextTool4", 5, digits.c_str(), true); status != orvNoError)
    return orvPropagateError(status, function, text.file, __LINE__);
  OrvDttResults results;
  results.dttText = digits;
  results.dttResult = letter;
  return orvPropagateError(dtt->setResults(results), function, text.file, __LINE__);
}
