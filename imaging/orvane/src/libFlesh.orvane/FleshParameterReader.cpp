#include "FleshParameterReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "DroskError.h"
#include "orvScanKey.h"
#include "orvScanNumber.h"

namespace flesh_parameter_reader {

const char *const kFleshParameterReaderFile = "fleshParameterReader";

enum class Form { real, integer, shortInteger, flag };

struct NumericKey {
  const char *name;
  Form form;
  // The field of the record.
  void *(*field)(FleshParams &);
};

#define FLESH_FIELD(member) [](FleshParams &p) -> void * { return &p.member; }

// In the order they are tried.
const NumericKey kNumericKeys[] = {
    {"axialprob", Form::real, FLESH_FIELD(axialProb)},
    {"clipamount", Form::real, FLESH_FIELD(clipAmount)},
    {"loff", Form::shortInteger, FLESH_FIELD(loff)},
    {"soff", Form::shortInteger, FLESH_FIELD(soff)},
    {"toff", Form::shortInteger, FLESH_FIELD(toff)},
    {"lscale", Form::real, FLESH_FIELD(lscale)},
    {"sscale", Form::real, FLESH_FIELD(sscale)},
    {"tscale", Form::real, FLESH_FIELD(tscale)},
    {"useadvanced", Form::integer, FLESH_FIELD(useAdvanced)},
    {"growthreshold", Form::real, FLESH_FIELD(growThreshold)},
    {"regionthreshold", Form::real, FLESH_FIELD(regionThreshold)},
    {"stonly", Form::integer, FLESH_FIELD(stOnly)},
    {"onedtable", Form::integer, FLESH_FIELD(oneDTable)},
    {"beta", Form::real, FLESH_FIELD(beta)},
    {"frontlitbeta", Form::real, FLESH_FIELD(frontLitBeta)},
    {"backlitbeta", Form::real, FLESH_FIELD(backLitBeta)},
    {"fleshprefadj", Form::real, FLESH_FIELD(fleshPrefAdj)},
    {"fleshneutralaim", Form::real, FLESH_FIELD(fleshNeutralAim)},
    {"fleshcountthresh", Form::real, FLESH_FIELD(fleshCountThresh)},
    {"percentfleshadj", Form::real, FLESH_FIELD(percentFleshAdj)},
    {"exposurelimit", Form::real, FLESH_FIELD(exposureLimit)},
    {"tspace", Form::flag, FLESH_FIELD(tSpace)},
    {"writeintermediateimages", Form::flag, FLESH_FIELD(writeIntermediateImages)},
    {"usesmallanalysisimage", Form::flag, FLESH_FIELD(useSmallAnalysisImage)},
    {"darkenonly", Form::flag, FLESH_FIELD(darkenOnly)},
};

struct TextKey {
  const char *name;
  char *(*field)(FleshParams &);
};

#define FLESH_TEXT(member) [](FleshParams &p) -> char * { return p.member; }

const TextKey kTextKeys[] = {
    {"bayesiannetkey", FLESH_TEXT(bayesianNetKey)},     {"intermediateimagedir", FLESH_TEXT(intermediateImageDir)},
    {"3dlutkey", FLESH_TEXT(threeDLutKey)},             {"lcondprobkey", FLESH_TEXT(lCondProbKey)},
    {"scondprobkey", FLESH_TEXT(sCondProbKey)},         {"tcondprobkey", FLESH_TEXT(tCondProbKey)},
};

#undef FLESH_FIELD
#undef FLESH_TEXT

// Scans the value with the key's format and stores it; false when it holds
// no number.
bool scan(const NumericKey &key, const char *value, FleshParams &params) {
  void *const field = key.field(params);
  switch (key.form) {
    case Form::real: {
      double number = 0.0;
      if (std::sscanf(value, "%lf", &number) != 1) return false;
      *static_cast<double *>(field) = number;
      return true;
    }
    // Whole numbers too large for their field are refused, not wrapped.
    case Form::integer:
      return orvScanNumber(value, *static_cast<std::int32_t *>(field));
    case Form::shortInteger:
      return orvScanNumber(value, *static_cast<std::int16_t *>(field));
    case Form::flag: {
      std::int32_t number = 0;
      if (!orvScanNumber(value, number)) return false;
      // The flags are single bytes (bool or the 8-bit debug switch).
      *static_cast<std::uint8_t *>(field) = number != 0 ? 1 : 0;
      return true;
    }
  }
  return false;
}

}  // namespace flesh_parameter_reader

FleshParameterReader::~FleshParameterReader() = default;

DroskErrorRef FleshParameterReader::scanScalarParameter(const char *, int, const char *name, const char *value,
                                                        int &taken) {
  using namespace flesh_parameter_reader;
  taken = 0;
  for (const NumericKey &key : kNumericKeys) {
    if (std::strcmp(name, key.name) != 0) continue;
    if (!scan(key, value, *params)) {
      taken = -1;
      DroskErrorRef error(new DroskError("fleshParameterReader::scanParameterT", static_cast<std::uint32_t>(-1),
                                         kFleshParameterReaderFile, __LINE__));
      error->appendMessage(std::string("Can't scan value for '") + key.name + "'.");
      return error;
    }
    taken = 1;
    return DroskErrorRef();
  }
  for (const TextKey &key : kTextKeys) {
    if (std::strcmp(name, key.name) != 0) continue;
    char *const field = key.field(*params);
    // Without trailing blanks and line ends: a file saved with CR LF names
    // the same tables as one saved with LF.
    const std::string text = orvTextToLineEnd(value);
    const std::size_t length = std::min(text.size(), FleshParams::kTextSize - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
    return DroskErrorRef();
  }
  return DroskErrorRef();
}
