/*
 * Matches each name against fixed tables of texts, reals, 16-bit numbers and vector keys, and
 * stores the value in the OrvDSbaDPI it was given. A null error means success, and `taken` tells
 * the caller what became of the line. Vector lines depend on the set count, so that line has to
 * come earlier in the file.
 */
#include "OrvDSbaParameterReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "OrvDSbaDPI.h"

namespace orv_dsba_parameter_reader {

const char *const kOrvDSbaParameterReaderFile = "src\\libDSba.orvane\\OrvDSbaDPI";

// The caller passes its own __LINE__, so the error points at the check that failed and not at this
// helper.
DroskErrorRef lineError(const char *context, int lineNumber, std::int32_t sourceLine) {
  DroskErrorRef error(new DroskError(context, static_cast<std::uint32_t>(-1), kOrvDSbaParameterReaderFile, sourceLine));
  error->appendMessage("Error on line " + std::to_string(lineNumber) + ".");
  return error;
}

// Appends up to `count` numbers of `text` to `values`; false when none reads.
bool appendNumbers(const char *text, int count, std::vector<double> &values) {
  int read = 0;
  while (read < count) {
    char *end = nullptr;
    const double value = std::strtod(text, &end);
    // strtod leaves `end` at the start when no number follows, which ends the loop at the end of
    // the text or at a stray character. Numbers are parted by blanks: "0.5, 0.7" yields only 0.5.
    if (end == text) break;
    values.push_back(value);
    text = end;
    ++read;
  }
  return read > 0;
}

}  // namespace orv_dsba_parameter_reader

OrvDSbaParameterReader::~OrvDSbaParameterReader() = default;

DroskErrorRef OrvDSbaParameterReader::scanScalarParameter(const char *line, int lineNumber, const char *name,
                                                         const char *value, int &taken) {
  using namespace orv_dsba_parameter_reader;
  const char *const context = "OrvDSbaParameterReader::scanScalarParameter";
  // 1 means the name was recognised and stored, -1 that its value was refused, and 0, set at the
  // end, that the name is unknown.
  taken = 1;
  std::string *const texts[] = {&dpi->dsbaKey, &dpi->version, &dpi->fwdLutKey, &dpi->dataKey};
  const char *const textNames[] = {"key", "version", "dsba_sra_fwd_lut_key", "dsba_sra_data_key"};
  for (int i = 0; i < 4; ++i)
    if (std::strcmp(name, textNames[i]) == 0) {
      *texts[i] = value;
      return DroskErrorRef();
    }
  double *const reals[] = {&dpi->paxRatio, &dpi->neuButton, &dpi->gmButton, &dpi->illButton};
  const char *const realNames[] = {"dsba_pax_ratio", "dsba_neu_button", "dsba_gm_button", "dsba_ill_button"};
  for (int i = 0; i < 4; ++i)
    if (std::strcmp(name, realNames[i]) == 0) {
      // Only the start of the value has to be a number; on failure the field keeps its earlier
      // value.
      if (std::sscanf(value, "%lf", reals[i]) == 1) return DroskErrorRef();
      taken = -1;
      return lineError(context, lineNumber, __LINE__);
    }
  std::int16_t *const shorts[] = {&dpi->paxSize, &dpi->numSets};
  const char *const shortNames[] = {"dsba_pax_size", "dsba_num_sets"};
  for (int i = 0; i < 2; ++i)
    if (std::strcmp(name, shortNames[i]) == 0) {
      if (std::sscanf(value, "%hd", shorts[i]) == 1) return DroskErrorRef();
      taken = -1;
      return lineError(context, lineNumber, __LINE__);
    }
  for (int vector = 0; vector < OrvDSbaParams::kVectors; ++vector) {
    if (std::strcmp(name, OrvDSbaParams::kVectorKeys[vector]) != 0) continue;
    const char *text = std::strchr(line, '=');
    text = text == nullptr ? "" : text + 1;
    // Reads at most numSets values: "1 2 3 4" with 3 sets stores 1, 2 and 3. Too few values still
    // pass here, and OrvDSbaDPI::readAscii refuses them by count.
    if (dpi->numSets > 0 && appendNumbers(text, dpi->numSets, dpi->vectors[static_cast<std::size_t>(vector)]))
      return DroskErrorRef();
    taken = -1;
    return lineError(context, lineNumber, __LINE__);
  }
  taken = 0;
  return DroskErrorRef();
}

DroskErrorRef OrvDSbaParameterReader::scanVectorParameter(std::istream &, int lineNumber, const char *, int &taken) {
  taken = -1;
  DroskErrorRef error = orv_dsba_parameter_reader::lineError(
      "OrvDSbaParameterReader::scanVectorParameter shouldn't be called!", lineNumber, __LINE__);
  return error;
}
