/*
 * Loads a tuning file from text, packs it into a flat byte image and back, and hands its contents
 * to the in-memory parameters. readAscii lets OrvDSbaParameterReader fill the fields directly,
 * then checks the vector lengths that set selection and the byte image rely on. copyToBytes,
 * initializeFromBytes and byteSize share one layout, so a change to one has to be made in all
 * three. toParams copies the fields into an OrvDSbaParams and has it select the first set.
 */
#include "OrvDSbaDPI.h"

#include <sstream>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvDSbaParameterReader.h"
#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_dsba_dpi {

const char *const kOrvDSbaDPIFile = "src\\libDSba.orvane\\OrvDSbaDPI";

// The four NULs, the two 16-bit numbers and the four doubles.
constexpr std::uint32_t kFixedSize = 4 + 2 + 2 + 4 * 8;

const char *const kScalarLabels[] = {"  DSBA_PAX_RATIO = ", "  DSBA_PAX_SIZE  = ", "  DSBA_NEU_BUTTON = ",
                                     "  DSBA_GM_BUTTON  = ", "  DSBA_ILL_BUTTON = ", "  DSBA_NUM_SETS   = "};

}  // namespace orv_dsba_dpi

using orv_dsba_dpi::kOrvDSbaDPIFile;

OrvDSbaDPI::OrvDSbaDPI() = default;

OrvDSbaDPI::OrvDSbaDPI(const std::string &path) { setStatus(readAscii(path)); }

// The members are listed by hand and clone() goes through here: a field added to the class but not
// to this list would silently fall back to its default in copies.
OrvDSbaDPI::OrvDSbaDPI(const OrvDSbaDPI &other)
    : OrvDPI(other),
      dsbaKey(other.dsbaKey),
      version(other.version),
      fwdLutKey(other.fwdLutKey),
      dataKey(other.dataKey),
      numSets(other.numSets),
      paxSize(other.paxSize),
      paxRatio(other.paxRatio),
      neuButton(other.neuButton),
      gmButton(other.gmButton),
      illButton(other.illButton),
      vectors(other.vectors) {}

OrvDSbaDPI::~OrvDSbaDPI() = default;

OrvErrorPtr OrvDSbaDPI::readAscii(const std::string &path) {
  const char *const function = "OrvDSbaDPI::readAscii";
  return orvGuard({function, kOrvDSbaDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    std::string text;
    if (OrvLineReader::readFile(path, text) != OrvTextFileStatus::read)
      return OrvError::createFromString(301, function, "Can't open '" + path + "'.", kOrvDSbaDPIFile, __LINE__);
    const std::string refused = "Error reading DSBA DPI '" + path + "'. Error is:";
    // The reader writes straight into this object, so a refused file leaves behind the fields read
    // before the error. Vector values are appended, which is why the vectors should be empty when
    // reading starts.
    OrvDSbaParameterReader reader(this);
    std::istringstream stream(text);
    const DroskErrorRef error = reader.read(stream);
    if (!error.isNull())
      return OrvError::createFromString(301, function, refused + error->getMessage(), kOrvDSbaDPIFile, __LINE__);
    // Set selection reads element s of every vector, and the byte image
    // is read back with the set count per vector: both need exact counts.
    for (int vector = 0; vector < OrvDSbaParams::kVectors; ++vector) {
      const std::size_t count = vectors[static_cast<std::size_t>(vector)].size();
      // Catches a vector whose line is missing, short or repeated: with 3 sets, a key given twice
      // holds 6 values and is refused. A negative set count is compared as 0, since casting it
      // directly would give a huge unsigned number.
      if (count != static_cast<std::size_t>(numSets < 0 ? 0 : numSets))
        return OrvError::createFromString(301, function,
                                          refused + " '" + OrvDSbaParams::kVectorKeys[vector] + "' holds " +
                                              std::to_string(count) + " values for " + std::to_string(numSets) +
                                              " sets.",
                                          kOrvDSbaDPIFile, __LINE__);
    }
    return orvNoError;
  });
}

void OrvDSbaDPI::toParams(OrvDSbaParams &params) const {
  params.KEY = dsbaKey;
  params.VERSION = version;
  params.DSBA_SRA_FWD_LUT_KEY = fwdLutKey;
  params.DSBA_SRA_DATA_KEY = dataKey;
  params.DSBA_NUM_SETS = numSets;
  params.DSBA_PAX_SIZE = paxSize;
  params.DSBA_PAX_RATIO = paxRatio;
  params.DSBA_NEU_BUTTON = neuButton;
  params.DSBA_GM_BUTTON = gmButton;
  params.DSBA_ILL_BUTTON = illButton;
  params.vectors = vectors;
  // Comes after the set count and vectors are copied, because selection reads both. It fills the
  // selected values from set 0 and marks that set as chosen; the next line takes the mark back to
  // -1, so the values are usable while no choice is recorded.
  params.setSetIndex(0);
  params.M_SELECTED_SET = -1;
}

std::ostream &OrvDSbaDPI::print(std::ostream &stream) {
  using orv_dsba_dpi::kScalarLabels;
  stream << "# OrvDSbaDPI " << static_cast<const void *>(this) << "\n";
  stream << kScalarLabels[0] << paxRatio << "\n"
         << kScalarLabels[1] << paxSize << "\n"
         << kScalarLabels[2] << neuButton << "\n"
         << kScalarLabels[3] << gmButton << "\n"
         << kScalarLabels[4] << illButton << "\n"
         << kScalarLabels[5] << numSets << "\n"
         << "  KEY = " << dsbaKey << "\n"
         << "  VERSION = " << version << "\n"
         << "  DSBA_SRA_FWD_LUT_KEY = " << fwdLutKey << "\n"
         << "  DSBA_SRA_DATA_KEY = " << dataKey << "\n";
  for (int vector = 0; vector < OrvDSbaParams::kVectors; ++vector) {
    stream << "\n" << OrvDSbaParams::kVectorLabels[vector];
    const std::vector<double> &values = vectors[static_cast<std::size_t>(vector)];
    for (std::size_t i = 0; i < values.size(); ++i) stream << (i == 0 ? "" : ", ") << values[i];
    stream << "\n";
  }
  return stream;
}

OrvDPI *OrvDSbaDPI::clone() { return new OrvDSbaDPI(*this); }

OrvErrorPtr OrvDSbaDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvDSbaDPI::copyToBytes", "pBytes parameter is NULL", kOrvDSbaDPIFile, __LINE__);
  OrvBytesOut out(bytes);
  out.text(dsbaKey).text(version).text(fwdLutKey).text(dataKey);
  // The set count has to precede the vectors, since no vector carries a length of its own and the
  // reading side knows only this number.
  out.put(numSets).put(paxSize).put(paxRatio).put(neuButton).put(gmButton).put(illButton);
  for (const std::vector<double> &values : vectors)
    for (double value : values) out.put(value);
  return orvNoError;
}

OrvErrorPtr OrvDSbaDPI::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvDSbaDPI::initializeFromBytes";
  if (bytes == nullptr) return OrvError::create(105, function, "pBytes parameter is NULL", kOrvDSbaDPIFile, __LINE__);
  return orvGuard({function, kOrvDSbaDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvBytesIn in(bytes);
    in.text(dsbaKey).text(version).text(fwdLutKey).text(dataKey);
    in.take(numSets).take(paxSize).take(paxRatio).take(neuButton).take(gmButton).take(illButton);
    // The 27 vectors come back in array order, numSets values each; a set count of 0 or less reads
    // none.
    for (std::vector<double> &values : vectors)
      for (std::int16_t i = 0; i < numSets; ++i) values.push_back(in.next<double>());
    return orvNoError;
  });
}

// Counts the values the vectors really hold, as copyToBytes writes them, so a buffer of this size
// fits exactly. With 2 sets and texts of 6 characters in all: 40 + 6 + 8 * 54 = 478 bytes.
std::uint32_t OrvDSbaDPI::byteSize() {
  std::size_t values = 0;
  for (const std::vector<double> &vector : vectors) values += vector.size();
  return static_cast<std::uint32_t>(orv_dsba_dpi::kFixedSize + dsbaKey.size() + version.size() + fwdLutKey.size() +
                                    dataKey.size() + 8 * values);
}
