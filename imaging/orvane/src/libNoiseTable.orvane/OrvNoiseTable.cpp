/*
 * Holds a noise value for every code value and band, and derives other tables from it. Values lie
 * band after band in one array, so the entry of a code is at band * codeCount + code. A table is
 * filled from a text file through init and readText, or by setFlat, and may then be bent by
 * applyNoiseFalloff. updateNeutralTable averages three shifted bands into a one-band table, using
 * transformNoiseTable for each band and again for the final lookup. A table may also be empty,
 * with null values, which the methods test before they touch entries.
 */
#include "OrvNoiseTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <new>
#include <sstream>
#include <vector>

#include "OrvDump.h"
#include "OrvLineReader.h"
#include "orvNoError.h"

namespace orv_noise_table {

const char *const kOrvNoiseTableFile = "src\\libNoiseTable.orvane\\OrvNoiseTable";
const char *const kInit = "OrvNoiseTable::init(const string&)";
const char *const kTransform = "OrvNoiseTable::transformNoiseTable";
const char *const kNeutral = "OrvNoiseTable::updateNeutralTable";

// Puts this source's name on an error; callers pass their own __LINE__, since taken here it would
// always give this place.
OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvNoiseTableFile, line);
}

std::string lowerCased(const char *word) {
  std::string text(word);
  for (char &c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
  return text;
}

// A whole word as a decimal integer.
bool wholeInteger(const char *word, long &value) {
  // Accepts the word only if the scan reaches its end, so "12x" is refused. errno is cleared
  // beforehand because strtol sets it on overflow but does not reset it.
  char *end = nullptr;
  errno = 0;
  value = std::strtol(word, &end, 10);
  return end != word && *end == '\0' && errno == 0;
}

bool wholeNumber(const char *word, float &value) {
  char *end = nullptr;
  value = std::strtof(word, &end);
  return end != word && *end == '\0';
}

// The tokens of a data line, split at blanks, commas and tabs.
std::vector<std::string> tokensOf(const char *line) {
  // Runs of separators give no empty tokens, and the terminator is treated as one more separator
  // so that the last token is stored too. CR and LF also separate, so they never stick to a
  // number.
  std::vector<std::string> tokens;
  std::string token;
  for (const char *c = line;; ++c) {
    if (*c == '\0' || *c == ' ' || *c == ',' || *c == '\t' || *c == '\r' || *c == '\n') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
      if (*c == '\0') return tokens;
    } else {
      token += *c;
    }
  }
}

// Prints one code's value in every band, stepping codeCount entries from band to band.
void printRow(std::ostream &stream, std::int32_t code, std::int32_t codeCount, std::int32_t bands, const float *values) {
  stream << std::setw(5) << code;
  for (std::int32_t band = 0; band < bands; ++band)
    stream << " " << std::setw(8) << values[static_cast<std::size_t>(band) * codeCount + code];
  stream << " ";
}

}  // namespace orv_noise_table


OrvNoiseTable::OrvNoiseTable(std::int32_t codeCount, std::int32_t bands, float *values) {
  // A constructor cannot return the error of a failed allocation, so it is kept as the object's
  // status.
  setStatus(allocate(codeCount, bands, values));
}

OrvNoiseTable::~OrvNoiseTable() = default;

// Drops the old values and takes over the given array or makes a new one. The array must come from
// new float[] and belongs to the table from the call on, even when the size is refused and it is
// deleted at once. A size of 0 or less makes an empty table and is no error. New entries are not
// initialised, so the caller has to fill them.
OrvErrorPtr OrvNoiseTable::allocate(std::int32_t newCodeCount, std::int32_t newBands, float *adopted) {
  values.reset();
  if (newCodeCount <= 0 || newBands <= 0) {
    delete[] adopted;
    codeCount = bands = 0;
    return orvNoError;
  }
  codeCount = newCodeCount;
  bands = newBands;
  if (adopted != nullptr) {
    values.reset(adopted);
    return orvNoError;
  }
  // Both factors are widened before the product, which could otherwise overflow 32 bits.
  values.reset(new (std::nothrow) float[static_cast<std::size_t>(newCodeCount) * static_cast<std::size_t>(newBands)]);
  if (values) return orvNoError;
  return orv_noise_table::fail(202, "OrvNoiseTable::OrvNoiseTable",
              "Failed in 'new noise_t [" + std::to_string(newCodeCount) + " * " + std::to_string(newBands) + "]'.",
              __LINE__);
}

// Gives each way the file can fail to load its own message; the parsing is left to readText, which
// needs the path only for its errors.
OrvErrorPtr OrvNoiseTable::init(const std::string &path) {
  std::string text;
  switch (orvReadTextFile(path, text)) {
    case OrvTextFileStatus::read:
      break;
    case OrvTextFileStatus::noSize:
      return orv_noise_table::fail(301, orv_noise_table::kInit, "Can't determine size of '" + path + "'.", __LINE__);
    case OrvTextFileStatus::cannotOpen:
      return orv_noise_table::fail(301, orv_noise_table::kInit, "Can't open '" + path + "'.", __LINE__);
    case OrvTextFileStatus::tooLarge:
      return orv_noise_table::fail(301, orv_noise_table::kInit,
                  "The NoiseTable DPI file, '" + path + "', is larger than _stat() indicates.", __LINE__);
    case OrvTextFileStatus::cannotRead:
      return orv_noise_table::fail(301, orv_noise_table::kInit, "Can't read '" + path + "'.", __LINE__);
  }
  return readText(text, path);
}

// Parses in two parts, a header of names and then rising codes with one value per band. The table
// is allocated between them, once both sizes are known. An error in the data part leaves the table
// allocated but only partly filled, so the result must be checked before the values are used.
OrvErrorPtr OrvNoiseTable::readText(const std::string &text, const std::string &path) {
  using orv_noise_table::kInit;
  std::istringstream stream(text);
  OrvLineReader lines(stream, orvNoiseTableLines);
  char line[OrvLineReader::kLineBufferSize];
  char name[OrvLineReader::kLineBufferSize];
  char value[OrvLineReader::kLineBufferSize];
  // Asks the reader for its line count at the moment of the call, so the number is that of the
  // line read last.
  const auto onLine = [&](std::uint32_t code, const std::string &detail, std::int32_t sourceLine) {
    return orv_noise_table::fail(code, kInit, "Error on line " + std::to_string(lines.lines()) + " in '" + path + "'." + detail,
                sourceLine);
  };

  // The header: names and values up to the one-word line "noiseTable".
  std::int64_t maxCodeValue = -1;
  std::int32_t headerBands = 0;
  bool headerEnded = false;
  OrvLineReader::Result result;
  // The flag is tested before the next line is fetched; the other way round, the first data line
  // would be swallowed after "noiseTable".
  while (!headerEnded && (result = lines.next(line)) == OrvLineReader::Result::line) {
    const int words = std::sscanf(line, "%255s = %255s", name, value);
    if (words == 1) {
      // Any other single word is passed over, and so is a setting without blanks around "=", since
      // it scans as one word.
      headerEnded = orv_noise_table::lowerCased(name) == "noisetable";
      continue;
    }
    if (words != 2) continue;
    const std::string field = orv_noise_table::lowerCased(name);
    long number = 0;
    if (field == "key") {
      key = value;
    } else if (field == "version") {
      version = value;
    } else if (field == "bands" || field == "maxcodevalue") {
      if (std::sscanf(value, "%ld", &number) != 1) return onLine(301, "", __LINE__);
      // Limited before the cast, because a plain narrowing could turn a huge number into a small
      // valid one. The lower limit -1 keeps negative counts refusable below.
      if (field == "bands") headerBands = static_cast<std::int32_t>(std::clamp<long>(number, -1, INT32_MAX));
      else maxCodeValue = number;
    }
  }
  // Tested before the missing names, so that a line the reader could not take is reported as such
  // and not as an absent field.
  if (!headerEnded && result == OrvLineReader::Result::broken) return onLine(301, "", __LINE__);
  if (maxCodeValue < 0) return onLine(105, "maxCodeValue was not found.", __LINE__);
  if (headerBands <= 0) return onLine(105, "bands was not found.", __LINE__);
  if (!headerEnded) return onLine(105, "noiseTable values were not found.", __LINE__);
  // A code count beyond 32 bits is as unallocatable as a failed allocation.
  if (maxCodeValue >= INT32_MAX || allocate(static_cast<std::int32_t>(maxCodeValue + 1), headerBands) != orvNoError ||
      !values)
    return onLine(202, "Couldn't allocate noise table memory.", __LINE__);

  // The data: a code and a value per band; codes between two lines are
  // interpolated, codes below the first and above the last take theirs.
  // Codes must rise, and only entries inside the table are written.
  float *const table = values.get();
  const auto at = [&](std::int64_t code, std::int32_t band) -> float & {
    return table[static_cast<std::size_t>(band) * codeCount + static_cast<std::size_t>(code)];
  };
  // One row of values per band: the last data line taken and the one being read.
  std::vector<float> previous(bands), current(bands);
  // -1 stands for no data line yet; it also lets a first code of 0 pass the test for rising codes.
  std::int64_t previousCode = -1;
  // Ends once the highest code is covered, so whatever follows in the file is not read.
  while (previousCode < maxCodeValue && (result = lines.next(line)) == OrvLineReader::Result::line) {
    const std::vector<std::string> tokens = orv_noise_table::tokensOf(line);
    if (tokens.empty()) continue;
    long code = 0;
    if (!orv_noise_table::wholeInteger(tokens[0].c_str(), code) || code < 0 || code <= previousCode ||
        tokens.size() < static_cast<std::size_t>(bands) + 1)
      return onLine(301, "", __LINE__);
    for (std::int32_t band = 0; band < bands; ++band)
      if (!orv_noise_table::wholeNumber(tokens[static_cast<std::size_t>(band) + 1].c_str(), current[band]))
        return onLine(301, "", __LINE__);
    // The first code may lie above the table's end; the fill then stops at the last entry.
    const std::int64_t last = std::min<std::int64_t>(code, maxCodeValue);
    for (std::int32_t band = 0; band < bands; ++band) {
      if (previousCode < 0) {
        // The first line also serves all codes below it: with code 3 it fills entries 0 to 3.
        for (std::int64_t k = 0; k <= last; ++k) at(k, band) = current[band];
        continue;
      }
      // Codes rise strictly, so the divisor is at least 1. From code 2 with 1.0 to code 6 with 3.0
      // the step is 0.5, and codes 3, 4 and 5 get 1.5, 2.0 and 2.5. The slope uses the true
      // distance even when the line's code lies beyond the table.
      const float step = (current[band] - previous[band]) / static_cast<float>(code - previousCode);
      float running = previous[band];
      for (std::int64_t k = previousCode + 1; k < code && k <= maxCodeValue; ++k) at(k, band) = running += step;
      // Written from the file's value and not from the running sum, so rounding does not build up
      // from line to line.
      if (code <= maxCodeValue) at(code, band) = current[band];
    }
    // The line just read becomes the lower end of the next stretch; the swap reuses both buffers.
    previous.swap(current);
    previousCode = code;
  }
  if (previousCode < maxCodeValue && result == OrvLineReader::Result::broken) return onLine(301, "", __LINE__);
  if (previousCode <= 0) return onLine(105, "Didn't read any NoiseTable values.", __LINE__);
  // After the last swap, previous holds the final line, which all codes above it take.
  for (std::int32_t band = 0; band < bands; ++band)
    for (std::int64_t k = previousCode + 1; k <= maxCodeValue; ++k) at(k, band) = previous[band];
  return orvNoError;
}

// Gives every entry of a band the same value. With fewer values than bands the last one is
// repeated: 2 values on 3 bands give the third band the second value.
OrvErrorPtr OrvNoiseTable::setFlat(std::int32_t nBands, const float *given) {
  if (nBands > bands)
    return orv_noise_table::fail(1, "OrvNoiseTable::setFlat", "nBands is greater than the number of bands in the noise table.",
                __LINE__);
  if (nBands < 1 || given == nullptr)
    return orv_noise_table::fail(1, "OrvNoiseTable::setFlat", "There must be at least one band value specified.", __LINE__);
  if (!values) return orvNoError;
  for (std::int32_t band = 0; band < bands; ++band)
    std::fill_n(values.get() + static_cast<std::size_t>(band) * codeCount, codeCount, given[std::min(band, nBands - 1)]);
  return orvNoError;
}

// Replaces the entries from a band's code down to 0 by a straight line that starts from the entry
// just above the code. With slope 1, code 2 and 2.5 at entry 3, entries 2 and 1 become 1.5 and
// 0.5, and entry 0 would be -0.5 and becomes 0. At most the first three bands are changed.
void OrvNoiseTable::applyNoiseFalloff(const Falloff points[3]) {
  if (!values) return;
  for (std::int32_t band = 0; band < bands && band < 3; ++band) {
    const Falloff point = points[band];
    // A negative slope or a code of 0 or less leaves the band as it is. The upper limit guarantees
    // that the entry at code + 1 exists.
    if (point.slope < 0 || point.code <= 0 || point.code >= codeCount - 1) continue;
    float *entries = values.get() + static_cast<std::size_t>(band) * codeCount;
    float running = entries[point.code + 1];
    for (std::int32_t k = point.code; k >= 0; --k) {
      running -= point.slope;
      if (running < 0) {
        // The slope is not negative, so all entries further down would be below zero too; k + 1
        // entries cover 0 to k.
        std::fill_n(entries, k + 1, 0.0f);
        break;
      }
      entries[k] = running;
    }
  }
}

OrvErrorPtr OrvNoiseTable::assign(const OrvNoiseTable &other) {
  // Without this test, allocate would release the values that are about to be copied.
  if (&other == this) return orvNoError;
  key = other.key;
  version = other.version;
  // A table without values copies as an empty table.
  const OrvErrorPtr error = allocate(other.values ? other.codeCount : 0, other.values ? other.bands : 0);
  if (error != orvNoError) {
    // A failed allocation has already set the new counts; this brings them back to 0 to match the
    // null values. The key and version stay those of the other table.
    allocate(0, 0);
    return error;
  }
  if (values)
    std::copy_n(other.values.get(), static_cast<std::size_t>(codeCount) * static_cast<std::size_t>(bands), values.get());
  return orvNoError;
}

// Any failure gives an empty pointer, and the error itself is not passed on, so callers test the
// pointer.
DroskSmartPtr<OrvNoiseTable> OrvNoiseTable::dup() const {
  DroskSmartPtr<OrvNoiseTable> copy(new (std::nothrow) OrvNoiseTable());
  if (!copy || copy->assign(*this) != orvNoError) return DroskSmartPtr<OrvNoiseTable>();
  return copy;
}

// Carries a table through a lookup: the noise of input code k, times its gain, lands at output
// code paLut[k], and the codes between two such places are interpolated.
OrvErrorPtr OrvNoiseTable::transformNoiseTable(const float *paInTable, std::int32_t n, const std::int16_t *paLut,
                                               const float *paGain, float *paOutTable) {
  using orv_noise_table::kTransform;
  // Everything is checked before the output is touched, so a refused call leaves paOutTable as it
  // was. A first entry of at least 0 and no falling step together mean that no entry is negative.
  for (std::int32_t k = 0; k < n; ++k) {
    const std::string index = std::to_string(k);
    if (k == 0 && paLut[0] < 0) return orv_noise_table::fail(1, kTransform, "paLut[0] = " + std::to_string(paLut[0]) + ".", __LINE__);
    if (k > 0 && paLut[k] < paLut[k - 1])
      return orv_noise_table::fail(1, kTransform,
                  "paLut[" + index + "] = " + std::to_string(paLut[k]) + " < paLut[" + std::to_string(k - 1) +
                      "] = " + std::to_string(paLut[k - 1]) + ".",
                  __LINE__);
    // An entry equal to n passes here, which is why the write below tests j against n.
    if (paLut[k] > n) return orv_noise_table::fail(1, kTransform, "paLut[" + index + "] = " + std::to_string(paLut[k]) + ".", __LINE__);
    if (paInTable[k] < 0)
      return orv_noise_table::fail(1, kTransform, "paInTable[" + index + "] = " + std::to_string(static_cast<double>(paInTable[k])) + ".",
                  __LINE__);
  }
  if (n <= 0) return orvNoError;
  std::fill_n(paOutTable, n, 0.0f);
  for (std::int32_t k = 1; k < n; ++k) {
    const std::int32_t low = paLut[k - 1], high = paLut[k];
    // Where the lookup stays flat, no new code is reached; skipping it also keeps the division
    // below from dividing by 0.
    if (high <= low) continue;
    const float step = 1.0f / static_cast<float>(high - low);
    const float upper = paGain[k] * paInTable[k], lower = paGain[k - 1] * paInTable[k - 1];
    float t = 0.0f;
    // Starts above low, since the segment before ends there. With low 2, high 4 and scaled values
    // 1 and 3, t is 0.5 and then 1, giving 2 at code 3 and 3 at code 4.
    for (std::int32_t j = low + 1; j <= high; ++j) {
      t += step;
      if (j >= 0 && j < n) paOutTable[j] = t * upper + (1.0f - t) * lower;
    }
  }
  // Codes no input reaches: below the first positive entry they take it;
  // above it a run of zeros takes the last positive entry below the run.
  std::int32_t first = 0;
  while (first < n - 1 && !(paOutTable[first] > 0)) ++first;
  // An output of 0, 0, 2, 0, 3 becomes 2, 2, 2, 0, 3 here and 2, 2, 2, 2, 3 after the next loop.
  // If nothing is positive, first stops at n - 1, still a valid entry.
  std::fill_n(paOutTable, first, paOutTable[first]);
  // Runs upwards so that a value copied into one gap is there for the next one.
  for (std::int32_t j = first + 1; j < n; ++j)
    if (paOutTable[j] == 0 && paOutTable[j - 1] > 0) paOutTable[j] = paOutTable[j - 1];
  return orvNoError;
}

// Shifts each of the three bands, averages them, and if a lookup is given takes the average
// through it. The target must already be allocated with one band and as many codes. It is written
// only at the end, so an error leaves its values unchanged.
OrvErrorPtr OrvNoiseTable::updateNeutralTable(const std::int16_t aShift[3], const std::int16_t *paNeutralLut,
                                              std::int32_t slopeHalfWidth, OrvNoiseTable &rNeutralTbl) const {
  using orv_noise_table::kNeutral;
  if (bands != 3) return orv_noise_table::fail(105, kNeutral, "Input noise table does not have 3 channels.", __LINE__);
  if (rNeutralTbl.codeCount != codeCount)
    return orv_noise_table::fail(105, kNeutral, "rNeutralTbl and input noise table have a different number of rows.", __LINE__);
  if (rNeutralTbl.bands != 1) return orv_noise_table::fail(105, kNeutral, "rNeutralTbl does not have 1 channel.", __LINE__);
  if (!values || !rNeutralTbl.values) return orv_noise_table::fail(105, kNeutral, "A noise table has no values.", __LINE__);
  const std::int32_t n = codeCount;
  // The slope at i needs entries i - w and i + w inside the table. With 5 codes a half width of 2
  // still leaves code 2, while 3 leaves none and is refused.
  if (paNeutralLut != nullptr && slopeHalfWidth > 0 && slopeHalfWidth >= (n + 1) / 2)
    return orv_noise_table::fail(105, kNeutral, "slopeHalfWidth leaves no code value to take the slope at.", __LINE__);
  std::vector<std::int16_t> lut;
  std::vector<float> gain, neutral, results[3];
  // Vectors report a lack of memory by throwing; caught here, it becomes an error result like the
  // others.
  try {
    lut.resize(static_cast<std::size_t>(n));
    gain.assign(static_cast<std::size_t>(n), 1.0f);
    neutral.resize(static_cast<std::size_t>(n));
    for (std::vector<float> &result : results) result.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc &) {
    return orv_noise_table::fail(202, kNeutral, "Can't allocate scratch memory.", __LINE__);
  }
  for (int band = 0; band < 3; ++band) {
    // The shift is itself a lookup: -2 on 5 codes gives 0, 0, 0, 1, 2. Clamping keeps it inside
    // the table and never falling, as transformNoiseTable demands.
    for (std::int32_t i = 0; i < n; ++i)
      lut[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(aShift[band] + i, 0, n - 1));
    // The gain is still 1 everywhere, since a shift does not scale noise. The slopes may therefore
    // go into the same vector only after this loop.
    const OrvErrorPtr error = transformNoiseTable(values.get() + static_cast<std::size_t>(band) * n, n, lut.data(),
                                                  gain.data(), results[band].data());
    if (error != orvNoError) return error;
  }
  for (std::int32_t j = 0; j < n; ++j) neutral[j] = (results[0][j] + results[1][j] + results[2][j]) * 0.33333334f;
  // Without a lookup the average is already the result.
  if (paNeutralLut == nullptr) {
    std::copy(neutral.begin(), neutral.end(), rNeutralTbl.values.get());
    return orvNoError;
  }
  // With a half width of 0 or less the gain stays 1, and the lookup moves the noise without
  // scaling it.
  if (slopeHalfWidth > 0) {
    const std::int32_t w = slopeHalfWidth;
    const float scale = 1.0f / static_cast<float>(2 * w);
    // The lookup's slope is taken over 2 * w codes: for w = 1 and neighbours 10 and 14 the gain is
    // 4 * 0.5 = 2.
    for (std::int32_t i = w; i <= n - 1 - w; ++i)
      gain[i] = static_cast<float>(paNeutralLut[i + w] - paNeutralLut[i - w]) * scale;
    // The w codes at either end lack a neighbour on one side and take the nearest slope computed.
    std::fill_n(gain.begin(), w, gain[w]);
    std::fill(gain.begin() + (n - w), gain.end(), gain[n - 1 - w]);
  }
  return transformNoiseTable(neutral.data(), n, paNeutralLut, gain.data(), rNeutralTbl.values.get());
}

std::ostream &OrvNoiseTable::print(std::ostream &stream) const {
  stream << "OrvNoiseTable:" << std::endl
         << "  key = " << key << std::endl
         << "  version = " << version << std::endl
         << "  bands = " << bands << std::endl
         << "  maxCodeValue = " << codeCount << std::endl
         << "  noiseTable = ";
  if (!values || codeCount <= 0) return stream << "NULL" << std::endl;
  stream << std::endl;
  // The detailed dump prints every code; otherwise the first and last rows stand for the table,
  // behind "#" marks.
  if (OrvDump::isDetailed()) {
    for (std::int32_t code = 0; code < codeCount; ++code) {
      orv_noise_table::printRow(stream, code, codeCount, bands, values.get());
      stream << std::endl;
    }
    return stream;
  }
  stream << "# Data truncated" << std::endl << "# ";
  orv_noise_table::printRow(stream, 0, codeCount, bands, values.get());
  stream << std::endl << "# ..." << std::endl << "# ";
  orv_noise_table::printRow(stream, codeCount - 1, codeCount, bands, values.get());
  return stream << std::endl;
}
