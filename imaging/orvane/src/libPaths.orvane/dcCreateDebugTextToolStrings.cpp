#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "OrvDSbaCapability.h"
#include "OrvDttCapability.h"
#include "OrvSraCapability.h"
#include "dcMethods.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathFindCapability.h"

namespace dc_create_debug_text_tool_strings {

const char *const kDcCreateDebugTextToolStringsFile = "orvane/src/libPaths.orvane/dcCreateDebugTextToolStrings";

// One debug-text-tool flag: its calculation name and whether it is set.
struct Flag {
  const char *name;
  bool set;
};

// "%04x" of the mask's low 16 bits, lower case, zeros in front.
std::string fourHexDigits(std::uint32_t mask) {
  char digits[8] = {};
  const auto written = std::to_chars(digits, digits + sizeof digits, mask & 0xFFFFu, 16);
  const std::string text(digits, written.ptr);
  return std::string(4 - text.size(), '0') + text;
}

}  // namespace dc_create_debug_text_tool_strings

void DigitalCameraPath::dcCreateDebugTextToolStrings(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene,
                                                     bool useBalance, const std::string &pathName,
                                                     char debugTextTool1Value) {
  using dc_create_debug_text_tool_strings::Flag;
  using dc_create_debug_text_tool_strings::kDcCreateDebugTextToolStringsFile;
  const char *const function = "DigitalCameraPath::dcCreateDebugTextToolStrings";
  const char *const file = kDcCreateDebugTextToolStringsFile;
  error = orvGuard({function, file, __LINE__}, [&]() -> OrvErrorPtr {
    if (!scene) return OrvError::create(105, function, "Parameter scene is null.", file, __LINE__);
    const PathSite site{function, file, __LINE__};
    OrvDttCapabilityPtr dtt;
    OrvErrorPtr status = pathFindCapability(*scene, "dtt", "Dtt", site, dtt);
    if (status != orvNoError) return status;
    if (!dtt->isAnalysisEnabled) return orvNoError;
    OrvDSbaCapabilityPtr dsba;
    if (useBalance) {
      if (status = pathFindCapability(*scene, "dsba", "DSba", site, dsba); status != orvNoError) return status;
    }
    DroskSmartPtr<OrvSraCapability> sra;
    if (status = pathFindCapability(*scene, "sra", "Sra", site, sra); status != orvNoError) return status;

    OrvDttParams params;
    if (status = dtt->getParams(params); status != orvNoError)
      return orvPropagateError(status, function, file, __LINE__);
    std::vector<OrvDttParam> entries;
    for (const OrvDttParam &entry : params.entries)
      if (entry.pathName == pathName) entries.push_back(entry);

    char character = 'Z';
    std::uint32_t mask = 0;
    if (!params.unsupportedSourceType) {
      const double gamma = sra->getGamma();
      double sraNeutral = 0, sraGreenMagenta = 0, sraIlluminant = 0;
      sra->getShifts(sraNeutral, sraGreenMagenta, sraIlluminant);
      double dsbaNeutral = 0, dsbaGreenMagenta = 0, dsbaIlluminant = 0;
      if (useBalance) {
        if (status = dsba->getBalance(dsbaNeutral, dsbaGreenMagenta, dsbaIlluminant); status != orvNoError)
          return orvPropagateError(status, function, file, __LINE__);
      }
      const Flag flags[] = {
          {"SRA_ON", sra->isAnalysisEnabled},
          {"SRA_GAMMA_SIG", gamma < 0.9 || gamma > 1.1},
          {"SRA_GAMMA_SIG_LOW", gamma < 0.9},
          {"SRA_NEU_SIG", sraNeutral < 1400 || sraNeutral > 1600},
          {"SRA_NEU_SIG_LOW", sraNeutral < 1400},
          {"DSBA_ON", useBalance && dsba->isAnalysisEnabled},
          {"DSBA_NEU_SIG", useBalance && (dsbaNeutral < 1400 || dsbaNeutral > 1600)},
          {"DSBA_NEU_SIG_LOW", useBalance && dsbaNeutral < 1400},
      };
      for (const Flag &flag : flags) {
        if (!flag.set) continue;
        const OrvDttParam *match = nullptr;
        for (const OrvDttParam &entry : entries)
          if (entry.calculation == flag.name) {
            match = &entry;
            break;
          }
        if (match == nullptr)
          return OrvError::create(1, function, "Debug text tool DPI does not match calculation.", file, __LINE__);
        // The bit number modulo 32, negative numbers included.
        mask |= 1u << (static_cast<std::uint32_t>(match->bitNumber) & 31u);
      }
      character = debugTextTool1Value;
    }

    // Replacing, not inserting: a second run for the scene (a re-analysis)
    // leaves the same two items instead of failing on the first run's.
    OrvSceneContextPtr context;
    if (status = scene->getSceneContext(context); status != orvNoError)
      return orvPropagateError(status, function, file, __LINE__);
    if (!context) return OrvError::create(1, function, "Can't get scene context.", file, __LINE__);
    if (status = context->insert("debugTextTool1", 1, &character, true); status != orvNoError)
      return orvPropagateError(status, function, file, __LINE__);
    const std::string digits = dc_create_debug_text_tool_strings::fourHexDigits(mask);
    if (status = context->insert("debugTextTool4", 5, digits.c_str(), true); status != orvNoError)
      return orvPropagateError(status, function, file, __LINE__);

    OrvDttResults results;
    results.dttText = digits;
    results.dttResult = character;
    return orvPropagateError(dtt->setResults(results), function, file, __LINE__);
  });
}
