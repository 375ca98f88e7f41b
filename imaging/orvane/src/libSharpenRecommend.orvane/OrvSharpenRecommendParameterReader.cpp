/*
 * Sorts the scalar lines of a parameter file into the record. scanScalarParameter hands name and
 * value to store, which takes the two texts and the gray point itself and leaves the rest to the
 * kReals table. The outcome travels two ways: taken and the returned error go to the caller, while
 * errorLine stays in the record for OrvSharpenRecommendDpi::readAscii to check.
 */
#include "OrvSharpenRecommendParameterReader.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "DroskError.h"
#include "orvScanKey.h"

namespace orv_sharpen_recommend_parameter_reader {

// The record's source, as the file's errors name it.
const char *const kOrvSharpenRecommendParameterReaderFile =
    "src\\libSharpenRecommend.orvane\\OrvSharpenRecommendParams";

DroskErrorRef lineError(const char *function, int lineNumber, std::int32_t sourceLine) {
  DroskErrorRef error(new DroskError(function, static_cast<std::uint32_t>(-1),
                                     kOrvSharpenRecommendParameterReaderFile, sourceLine));
  error->setMessage("Error on line " + std::to_string(lineNumber) + ".");
  return error;
}

// A new coefficient needs a row here to be read from a file; gray_point has none because it is an
// integer and the table points at double members.
const OrvNumberKey<OrvSharpenRecommendParams, double> kReals[] = {
    {"iso_coefficient_1", &OrvSharpenRecommendParams::iso_coefficient_1},
    {"iso_coefficient_2", &OrvSharpenRecommendParams::iso_coefficient_2},
    {"q_factor_coefficient", &OrvSharpenRecommendParams::q_factor_coefficient},
    {"shadow_delta_coefficient", &OrvSharpenRecommendParams::shadow_delta_coefficient},
    {"focal_length_coefficient", &OrvSharpenRecommendParams::focal_length_coefficient},
    {"resample_factor_coefficient", &OrvSharpenRecommendParams::resample_factor_coefficient},
    {"balance_coefficient", &OrvSharpenRecommendParams::balance_coefficient},
};

// 1 stored, 0 not a key of the file, -1 a value that does not read.
int store(const char *name, const char *value, OrvSharpenRecommendParams &params) {
  // Both texts are accepted whatever they hold, so neither can produce -1.
  if (std::strcmp(name, "key") == 0) {
    params.key = orvTextToLineEnd(value);
    return 1;
  }
  if (std::strcmp(name, "version") == 0) {
    params.version = orvTextToLineEnd(value);
    return 1;
  }
  if (std::strcmp(name, "gray_point") == 0) return orvScanNumber(value, params.gray_point) ? 1 : -1;
  return orvScanKey(kReals, params, name, value);
}

}  // namespace orv_sharpen_recommend_parameter_reader

OrvSharpenRecommendParameterReader::~OrvSharpenRecommendParameterReader() = default;

DroskErrorRef OrvSharpenRecommendParameterReader::scanScalarParameter(const char *, int lineNumber, const char *name,
                                                                     const char *value, int &taken) {
  taken = orv_sharpen_recommend_parameter_reader::store(name, value, *params);
  // Stored and unknown names both return an empty reference; only taken, 1 or 0, tells them apart.
  if (taken >= 0) return DroskErrorRef();
  params->errorLine = static_cast<std::int16_t>(lineNumber);
  return orv_sharpen_recommend_parameter_reader::lineError("OrvSharpenRecommendParameterReader::scanScalarParameter",
                                                          lineNumber, __LINE__);
}

DroskErrorRef OrvSharpenRecommendParameterReader::scanVectorParameter(std::istream &, int lineNumber, const char *,
                                                                     int &taken) {
  // errorLine is left alone here, so readAscii does not report this case as a failure.
  taken = -1;
  return orv_sharpen_recommend_parameter_reader::lineError(
      "OrvSharpenRecommendParameterReader::scanVectorParameter shouldn't be called!", lineNumber, __LINE__);
}
