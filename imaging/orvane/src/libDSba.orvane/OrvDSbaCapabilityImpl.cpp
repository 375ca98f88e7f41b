/*
 * Estimates a scene's neutral level and colour cast from a small grid of block means, called
 * paxels, and turns them into three band shifts and an offset table. analyze() selects the
 * parameters, sizes the grid, fills it with buildPaxImage, marks edges with findEdges and then
 * runs computeDSBA; each step reads what the one before left in paxImage and the members. The
 * getters start from the stored balance, apply preference and limits, and feed getShifts, whose
 * result exportPack writes as a table. Parameters and grid are shared by all these steps, so their
 * order matters.
 */
#include "OrvDSbaCapabilityImpl.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "OrvCache.h"
#include "OrvCommonSraDataDPI.h"
#include "OrvCommonSraLutDPI.h"
#include "OrvDSbaDPI.h"
#include "OrvDump.h"
#include "OrvInitializeMapping.h"
#include "orvContextOfOrderScene.h"
#include "orvDSbaMapping.h"
#include "orvEngineState.h"
#include "orvExportLut.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_dsba_capability_impl {

const char *const kOrvDSbaCapabilityImplFile = "src\\libDSba.orvane\\OrvDSbaCapabilityImpl";
const char *const kAnalyze = "OrvDSbaCapabilityImpl::analyze";
const char *const kTempArray = "Failed when 'allocating memory for temp array'.";
// One table entry for each 12-bit code, 0 to 4095.
constexpr std::int32_t kCodes = 4096;
constexpr double kPi = 3.14159265358979323846;

OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvDSbaCapabilityImplFile, line);
}

// Truncation toward zero to an integer.
std::int32_t t(double value) { return static_cast<std::int32_t>(value); }

// Indexed by plane number in print(), so the order must match the planes of paxImage: the six that
// buildPaxImage fills, then the mask.
const char *const kPlaneHeadings[] = {"  red band = ", "  green band = ", "  blue band = ", "  neu band = ",
                                      "  gm band = ",  "  ill band = ",   "  mask band = "};
const char *const kEmptyPlaneHeadings[] = {"  red   band = ", "  green band = ", "  blue  band = ", "  neu   band = ",
                                           "  gm    band = ", "  ill   band = ", "  mask  band = "};

template <class T>
void printRow(std::ostream &stream, const T *values, int count) {
  for (int i = 0; i < count; ++i) stream << (i == 0 ? "" : " ") << values[i];
  stream << "\n";
}

}  // namespace orv_dsba_capability_impl

using orv_dsba_capability_impl::fail;
using orv_dsba_capability_impl::kOrvDSbaCapabilityImplFile;
using orv_dsba_capability_impl::t;

OrvDSbaCapabilityImpl::OrvDSbaCapabilityImpl(const OrvScenePtr &scene) {
  const char *const function = "OrvDSbaCapabilityImpl::OrvDSbaCapabilityImpl";
  // Gives the statistics defined values, so that a dump before any analysis prints no
  // uninitialised numbers.
  resetStatistics();
  setStatus(orvGuard({function, kOrvDSbaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvSceneContextPtr context;
    if (OrvErrorPtr error = orvContextOfOrderScene(scene, context, function, kOrvDSbaCapabilityImplFile, __LINE__);
        error != orvNoError)
      return error;
    m_pDSbaParams.reset(new (std::nothrow) OrvDSbaParams());
    if (!m_pDSbaParams) return fail(202, function, "Failed when allocating member OrvDSbaParams object.", __LINE__);
    return orvNoError;
  }));
}

OrvDSbaCapabilityImpl::~OrvDSbaCapabilityImpl() = default;

// The start values lie at or beyond the 16-bit range, so the first paxel replaces the minimum and
// the maximum takes any value. The mask plane has no statistics.
void OrvDSbaCapabilityImpl::resetStatistics() {
  for (int plane = 0; plane < 6; ++plane) {
    m_min[plane] = 32768;
    m_max[plane] = -32768;
    m_ave[plane] = 0;
  }
}

// The balance members are written only at the end, so a failed run leaves the previous balance in
// place, although parameters, grid size and statistics may already have changed.
OrvErrorPtr OrvDSbaCapabilityImpl::analyze(const OrvScenePtr &scene, const OrvImageData &image) {
  using orv_dsba_capability_impl::kAnalyze;
  const OrvErrorPtr result = orvGuard({kAnalyze, kOrvDSbaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    paxImage.clear();
    if (!m_pDSbaParams) return fail(1, kAnalyze, "m_pDSbaParams is NULL", __LINE__);
    OrvSceneContextPtr context;
    if (!scene || scene->getSceneContext(context) != orvNoError || !context)
      return fail(1, kAnalyze, "Can't get scene context.", __LINE__);
    OrvDSbaDPI dpi;
    OrvDSbaMapping &mapping = orvDSbaMapping();
    // Uses the selector filled at installation; without a match there are no parameters or table
    // keys to go on with.
    if (OrvInitializeMapping<OrvDSbaDPI>::selectDpi(context, mapping.keySelector, mapping.lock, dpi) != orvNoError)
      return fail(1, kAnalyze, "Can't get DSBA DPI matching scene context", __LINE__);
    dpi.toParams(*m_pDSbaParams);
    std::string message;
    // The returned error is only tested; the text for the user travels in message, which each
    // failing path in that function sets.
    if (initializeFromCache(dpi.fwdLutKey, dpi.dataKey, message) != orvNoError)
      return fail(1, kAnalyze, message, __LINE__);
    // The lookup gets the address of the pointer and may change it, so both pointer and value are
    // tested below. A flag left at 0 selects the first set.
    std::uint8_t strangeLight = 0;
    void *strange = &strangeLight;
    if (OrvErrorPtr error = context->find("strangeLight", &strange, 1, true); error != orvNoError) return error;
    OrvDSbaParams &params = *m_pDSbaParams;
    if (strange != nullptr && strangeLight != 0) {
      // A non-zero flag selects the last set: with three sets, index 2. With no sets the index is
      // left alone.
      if (params.DSBA_NUM_SETS > 0) params.setSetIndex(params.DSBA_NUM_SETS - 1);
    } else if (params.setSetIndex(0) != orvNoError) {
      return fail(1, kAnalyze, "The index can not be set.", __LINE__);
    }
    // Must precede the allocation, which takes its size from nPaxCols and nPaxRows.
    if (OrvErrorPtr error = calcSizeOfPaxImage(image.width, image.height); error != orvNoError) return error;
    try {
      paxImage.assign(static_cast<std::size_t>(nPaxCols) * nPaxRows * kPlanes, 0);
    } catch (const std::bad_alloc &) {
      return fail(202, kAnalyze, orv_dsba_capability_impl::kTempArray, __LINE__);
    }
    if (OrvErrorPtr error = buildPaxImage(image); error != orvNoError) return error;
    // The threshold is given in neutral buttons and becomes table units here. Edges are found on
    // the neutral plane, so the grid must be filled first, and computeDSBA needs the finished
    // mask.
    findEdges(t(params.DSBA_EDGE_THRESH * params.DSBA_NEU_BUTTON));
    double neutral = 0, greenMagenta = 0, illuminant = 0;
    if (OrvErrorPtr error = computeDSBA(neutral, greenMagenta, illuminant); error != orvNoError) return error;
    m_neu = neutral;
    m_gm = greenMagenta;
    m_ill = illuminant;
    return orvNoError;
  });
  // Drops a partly filled grid, so that print() shows no planes from a failed run.
  if (result != orvNoError) paxImage.clear();
  return result;
}

// Loads the forward table and the grey point into the parameters. Both are needed later:
// buildPaxImage looks up every block mean in the table, and the preference and shifts are measured
// from the grey point.
OrvErrorPtr OrvDSbaCapabilityImpl::initializeFromCache(const std::string &fwdLutKey, const std::string &dataKey,
                                                       std::string &message) {
  const char *const function = "OrvDSbaParams::initializeFromCache";
  if (orvEngineCache == nullptr) {
    message = "Orvane cache does not exist.";
    return fail(8, function, message, __LINE__);
  }
  OrvDSbaParams &params = *m_pDSbaParams;
  OrvCommonSraFwdLutDPI forward;
  if (orvEngineCache->getByKey(fwdLutKey, forward) != orvNoError) {
    message = "Unable to initialize OrvDSbaParams obj from OrvCommonSraFwdLutDPI,/n";
    return fail(1, function, message, __LINE__);
  }
  std::int16_t size = 0;
  std::unique_ptr<std::int16_t[]> table;
  if (OrvErrorPtr error = forward.getLut(size, table); error != orvNoError) {
    message = "Unable to initialize OrvDSbaParams obj from OrvCommonSraFwdLutDPI,/n";
    return error;
  }
  // The pax means index the table with every 12-bit code.
  if (size < orv_dsba_capability_impl::kCodes) {
    message = "The forward look-up table '" + fwdLutKey + "' holds " + std::to_string(size) +
              " entries; 4096 are needed.";
    return fail(1, function, message, __LINE__);
  }
  params.NUM_FORWARDLUT = size;
  // Copied into the parameters because the local buffer is freed on return.
  params.FORWARDLUT.assign(table.get(), table.get() + size);
  OrvCommonSraDataDPI data;
  // The grey point is read only when the lookup succeeded, since the or stops at the first
  // failure.
  if (orvEngineCache->getByKey(dataKey, data) != orvNoError || data.getGrayPoint(params.SRA_GRAY_POINT) != orvNoError) {
    message = "Unable to initialize OrvDSbaParams obj from OrvCommonSraDataDPI,/n";
    return fail(1, function, message, __LINE__);
  }
  return orvNoError;
}

// Gives the shorter image side DSBA_PAX_SIZE paxels and scales the longer one to keep the
// proportions. A 3000 by 2000 image with size 24 gets 24 rows and 24 * 3000 / 2000 = 36 columns,
// 864 paxels.
OrvErrorPtr OrvDSbaCapabilityImpl::calcSizeOfPaxImage(std::int32_t width, std::int32_t height) {
  const char *const function = "OrvDSbaCapabilityImpl::calcSizeOfPaxImage";
  const std::int64_t size = m_pDSbaParams->DSBA_PAX_SIZE;
  if (width < size || height < size)
    return fail(104, function, "Either column or row size is less than PaxSize.", __LINE__);
  // Both stay 0 for a size of zero or less, which the count check below then rejects.
  std::int64_t columns = 0, rows = 0;
  if (size > 0 && height < width) {
    rows = size;
    columns = size * width / height;
  } else if (size > 0) {
    columns = size;
    rows = size * height / width;
  }
  // buildPaxImage uses blocks of at least one pixel, so more paxels than pixels along a side would
  // not fit.
  columns = std::min<std::int64_t>(columns, width);
  rows = std::min<std::int64_t>(rows, height);
  // The means divide by the paxel count as a 16-bit number: an empty or
  // wrapping count would divide by zero or by a wrong sign.
  if (columns * rows < 1 || columns * rows > 32767)
    return fail(104, function, "The pax image must hold 1 to 32767 paxels.", __LINE__);
  // The narrowing loses nothing: both counts are positive and their product is at most 32767.
  nPaxCols = static_cast<std::int16_t>(columns);
  nPaxRows = static_cast<std::int16_t>(rows);
  return orvNoError;
}

// Writes three full planes one after another, each row directly behind the last. buildPaxImage
// relies on this when it finds a pixel at band * planeSize + y * width. Bands beyond the third are
// ignored.
OrvErrorPtr OrvDSbaCapabilityImpl::convertInterleaveToPlanar(const OrvImageData &image,
                                                             std::vector<std::int16_t> &planar) {
  const char *const function = "OrvDSbaCapabilityImpl::convertInterleaveToPlanar";
  const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  if (image.width <= 0 || image.height <= 0) return fail(202, function, "Failed 'there is no data to copy'.", __LINE__);
  if (image.nBands < 3) return fail(104, function, "The image must have three bands.", __LINE__);
  if (image.image == nullptr) return fail(105, function, "Image buffer is empty.", __LINE__);
  try {
    planar.assign(pixels * 3, 0);
  } catch (const std::bad_alloc &) {
    return fail(202, function, "Failed when 'allocating memory for pPlanar array'.", __LINE__);
  }
  // Rows are found through the layout's own increments, so line padding
  // and every layout are honoured.
  std::ptrdiff_t line = 0, pixel = 0;
  image.getIncrements(line, pixel);
  const std::ptrdiff_t band = image.getBandIncrement();
  std::int16_t *to = planar.data();
  for (int b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < image.height; ++y) {
      const orvPixel_t *from = image.image + b * band + y * line;
      for (std::int32_t x = 0; x < image.width; ++x, from += pixel) *to++ = *from;
    }
  return orvNoError;
}

// Averages one block per paxel and band, maps the mean through the forward table and derives
// neutral, green-magenta and illuminant planes from the result. It also collects the minimum,
// maximum and average of each plane.
OrvErrorPtr OrvDSbaCapabilityImpl::buildPaxImage(const OrvImageData &image) {
  const char *const function = "OrvDSbaCapabilityImpl::buildPaxImage";
  const OrvDSbaParams &params = *m_pDSbaParams;
  const double ratio = params.DSBA_PAX_RATIO;
  // Blocks must lie inside the image.
  if (ratio > 1.0) return fail(104, function, "DSBA_PAX_RATIO must not be above 1.", __LINE__);
  const std::int32_t width = image.width, height = image.height, columns = nPaxCols, rows = nPaxRows;
  // Blocks touch each other and the whole grid is centred, so a ratio below 1 leaves out a border.
  // For 3000 by 2000 pixels, 36 by 24 paxels and ratio 0.8, blocks are 66 pixels square, top is
  // (2000 - 1584) / 2 = 208 and left is (3000 - 2376) / 2 = 312. The minimum of 1 keeps the pixel
  // count n from being zero.
  const std::int32_t blockHeight = std::max(1, t(ratio * height / rows));
  const std::int32_t blockWidth = std::max(1, t(ratio * width / columns));
  const std::int32_t top = t((height - rows * blockHeight) * 0.5);
  const std::int32_t left = t((width - columns * blockWidth) * 0.5);
  std::vector<std::int16_t> planar;
  if (OrvErrorPtr error = convertInterleaveToPlanar(image, planar); error != orvNoError) return error;
  const std::size_t planeSize = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::int64_t n = static_cast<std::int64_t>(blockWidth) * blockHeight;
  // 32 bits are enough: at most 32767 paxels of 16-bit values add up to less than 2^31.
  std::int32_t sums[6] = {};
  resetStatistics();
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j) {
      std::int32_t rgb[3];
      for (int b = 0; b < 3; ++b) {
        std::int64_t sum = 0;
        for (std::int32_t y = top + i * blockHeight; y < top + (i + 1) * blockHeight; ++y) {
          const std::int16_t *row = planar.data() + b * planeSize + static_cast<std::size_t>(y) * width;
          for (std::int32_t x = left + j * blockWidth; x < left + (j + 1) * blockWidth; ++x) sum += row[x];
        }
        // The mean rounded half up; a negative sum (no 12-bit code) is 0.
        const std::int64_t mean = sum < 0 ? 0 : (n + 2 * sum) / (2 * n);
        // Four pixels summing to 10 give (4 + 20) / 8 = 3. The cap at 4095 keeps the index inside
        // the table, which initializeFromCache has checked to hold at least 4096 entries.
        rgb[b] = params.FORWARDLUT[static_cast<std::size_t>(std::min<std::int64_t>(mean, 4095))];
      }
      // Red 1000, green 1200 and blue 1100 give neutral 3300 / 3 = 1100, green-magenta (2400 -
      // 2100) >> 2 = 75 and illuminant 100 >> 1 = 50. The shifts round negative differences down,
      // so -3 >> 1 is -2 where a division would give -1. getShifts undoes this same transform.
      const std::int32_t values[6] = {rgb[0], rgb[1], rgb[2], (rgb[0] + rgb[1] + rgb[2]) / 3,
                                      (2 * rgb[1] - rgb[0] - rgb[2]) >> 2, (rgb[2] - rgb[0]) >> 1};
      for (int plane = 0; plane < 6; ++plane) {
        const std::int16_t value = static_cast<std::int16_t>(values[plane]);
        pax(plane, i, j) = value;
        m_min[plane] = std::min<std::int32_t>(m_min[plane], value);
        m_max[plane] = std::max<std::int32_t>(m_max[plane], value);
        sums[plane] += value;
      }
    }
  // Fits 16 bits because calcSizeOfPaxImage limits the paxel count. The averages are cut to whole
  // numbers.
  const std::int16_t count = static_cast<std::int16_t>(columns * rows);
  for (int plane = 0; plane < 6; ++plane) m_ave[plane] = sums[plane] / count;
  return orvNoError;
}

// Marks a paxel when the neutral values in its 3 by 3 neighbourhood differ by more than the
// threshold. With a low of 900, a high of 1150 and a threshold of 200, the spread of 250 marks it.
void OrvDSbaCapabilityImpl::findEdges(std::int32_t threshold) {
  const std::int32_t rows = nPaxRows, columns = nPaxCols;
  std::int16_t count = 0;
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j) pax(kMask, i, j) = 0;
  // The outermost rows and columns are skipped because they lack a full neighbourhood; they stay 0
  // unless the fallback below marks everything.
  for (std::int32_t i = 1; i < rows - 1; ++i)
    for (std::int32_t j = 1; j < columns - 1; ++j) {
      std::int32_t low = 32000, high = -32000;
      for (std::int32_t di = -1; di <= 1; ++di)
        for (std::int32_t dj = -1; dj <= 1; ++dj) {
          low = std::min<std::int32_t>(low, pax(kNeu, i + di, j + dj));
          high = std::max<std::int32_t>(high, pax(kNeu, i + di, j + dj));
        }
      if (static_cast<std::int16_t>(high - low) > static_cast<std::int16_t>(threshold)) {
        pax(kMask, i, j) = 1;
        ++count;
      }
    }
  // With edges on fewer than 2 percent of the paxels the mask is too sparse to use, so every paxel
  // counts as an edge. For 864 paxels the limit is 17.28: 17 edges trigger it, 18 do not.
  if (count < 0.02 * columns * rows)
    for (std::int32_t i = 0; i < rows; ++i)
      for (std::int32_t j = 0; j < columns; ++j) pax(kMask, i, j) = 1;
  // Keeps the number of edges found, even when the fallback has marked the whole grid.
  m_efreq = count;
}

// Blends two estimates of the neutral level: a weighted mean of the brightest edge paxel in each
// of four horizontal strips, and a centre-weighted mean of all edge paxels. An offset is taken
// from each before blending.
OrvErrorPtr OrvDSbaCapabilityImpl::calcNeutSBA(double edgeCoef, double stripOffset, double edgeOffset,
                                               double &neutral) {
  const char *const function = "OrvDSbaCapabilityImpl::calcNeutSBA";
  const std::int32_t rows = nPaxRows, columns = nPaxCols;
  std::vector<double> weights;
  try {
    weights.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  } catch (const std::bad_alloc &) {
    return fail(202, function, orv_dsba_capability_impl::kTempArray, __LINE__);
  }
  // The weight is a bell around a point on the middle column, 60 percent of the way down. For 36
  // by 24 paxels that is column 17.5 and row 14.4, with spreads of 9 and 6. Weights run from 4 at
  // the centre towards 1 far away.
  const double cx = columns / 2.0 - 0.5, sx = columns / 4.0, cy = 0.6 * rows, sy = rows / 4.0;
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j) {
      const double u = (j - cx) / sx, v = (i - cy) / sy;
      weights[static_cast<std::size_t>(i) * columns + j] = 1.0 + 3.0 * std::exp(-0.5 * (u * u + v * v));
    }
  // The division drops the remainder: 26 rows give four strips of 6, and rows 24 and 25 count only
  // in the edge mean below. With fewer than four rows all strips are empty.
  const std::int32_t stripRows = rows / 4;
  const double stripWeights[4] = {1.0, 4.0, 4.0, 3.0};
  double weighted = 0, weightSum = 0;
  for (int strip = 0; strip < 4; ++strip) {
    // Both maxima start at 0, so a strip holding only negative values reports 0.
    m_stripMax[strip] = 0;
    m_edgestripMax[strip] = 0;
    bool counted = false;
    for (std::int32_t i = strip * stripRows; i < (strip + 1) * stripRows; ++i)
      for (std::int32_t j = 0; j < columns; ++j) {
        const std::int32_t value = pax(kNeu, i, j);
        m_stripMax[strip] = std::max(m_stripMax[strip], value);
        if (pax(kMask, i, j) != 1) continue;
        m_edgestripMax[strip] = std::max(m_edgestripMax[strip], value);
        counted = counted || value > 0;
      }
    // A strip without a positive edge paxel is left out of both sums, so it does not drag the mean
    // towards zero.
    if (!counted) continue;
    weighted += stripWeights[strip] * m_edgestripMax[strip];
    weightSum += stripWeights[strip];
  }
  // Edge maxima of 1000, 1200 and 1300 in the first three strips, with the fourth left out, give
  // (1000 + 4800 + 5200) / 9, about 1222. With no strip counted the raw value is 0.
  const double stripRaw = weightSum != 0 ? weighted / weightSum : 0.0;
  double edgeSum = 0, edgeWeights = 0;
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j)
      if (pax(kMask, i, j) == 1) {
        const double w = weights[static_cast<std::size_t>(i) * columns + j];
        edgeSum += w * pax(kNeu, i, j);
        edgeWeights += w;
      }
  const double edgeRaw = edgeWeights != 0 ? edgeSum / edgeWeights : 0.0;
  // The raw values before the offsets are kept beside the final ones for the dump.
  m_SvalueRaw = stripRaw;
  m_Svalue = stripRaw - stripOffset;
  m_EvalueRaw = edgeRaw;
  m_Evalue = edgeRaw - edgeOffset;
  // A coefficient of 0 uses the strips alone and 1 the edges alone. With 0.4, a strip value of
  // 1200 and an edge value of 1000, the result is 720 + 400 = 1120.
  neutral = (1.0 - edgeCoef) * m_Svalue + edgeCoef * m_Evalue;
  return orvNoError;
}

// Averages the colour of the chosen paxels, giving strong colours less weight so that a vivid
// object does not pass for a cast. The sum is divided by the number of paxels and not by the
// weights, so a low weight pulls the estimate towards neutral.
void OrvDSbaCapabilityImpl::estimateColorBalance(double neutral, double &greenMagenta, double &illuminant) {
  using orv_dsba_capability_impl::kPi;
  const OrvDSbaParams &p = *m_pDSbaParams;
  const double sigma = p.DSBA_SRS_SIGMA, aspect = p.DSBA_SRS_ASPECT_RATIO, floor = p.DSBA_SRS_MIN_CORR;
  const double theta = p.DSBA_SFS_BEAK_ANGLE * kPi / 180.0, omega = p.DSBA_SFS_BEAK_WIDTH * kPi / 180.0;
  // A multiplier of zero or less becomes 1, since u and v are divided by it below.
  const double k = p.DSBA_SFS_BEAK_MULT > 0 ? p.DSBA_SFS_BEAK_MULT : 1.0;
  const double gmButton = p.DSBA_GM_BUTTON, illButton = p.DSBA_ILL_BUTTON;
  const double sa = sigma * aspect;
  double sumU = 0, sumV = 0;
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < nPaxRows; ++i)
    for (std::int32_t j = 0; j < nPaxCols; ++j) {
      // Takes edge paxels and those at least as bright as the neutral estimate, which is why
      // calcNeutSBA has to run first.
      if (!(pax(kMask, i, j) == 1 || pax(kNeu, i, j) >= neutral)) continue;
      ++n;
      // Colours are measured in buttons here, the units of the spreads; the button sizes are
      // multiplied back in after the loop.
      const double u = pax(kGm, i, j) / gmButton, v = pax(kIll, i, j) / illButton;
      // The weight is 1 for a neutral paxel and sinks towards the floor as the colour grows. The
      // aspect ratio widens or narrows the bell along v.
      double f = floor + (1.0 - floor) * std::exp(-v * v / (2 * sa * sa) - u * u / (2 * sigma * sigma));
      if (v < 0) {
        // The angle is measured from the negative v axis: u = 2 and v = -2 give 45 degrees before
        // theta is subtracted. The test for v below 0 also rules out a division by zero.
        const double phi = std::atan(-u / v) - theta;
        if (theta - 4 * omega < phi && phi < theta + 4 * omega) {
          // g is 1 along the direction theta and falls off with omega. It blends the plain weight
          // with that of a bell k times as wide, so with k above 1 colours near this direction
          // keep more of their weight.
          const double g = std::exp(-phi * phi / (2 * omega * omega));
          const double uk = u / k, vk = v / k;
          f = g * (floor + (1.0 - floor) * std::exp(-vk * vk / (2 * sa * sa) - uk * uk / (2 * sigma * sigma))) +
              (1.0 - g) * f;
        }
      }
      sumU += u * f;
      sumV += v * f;
    }
  greenMagenta = gmButton * sumU;
  illuminant = illButton * sumV;
  // With no paxel chosen both sums are already 0, and the division is skipped.
  if (n != 0) {
    greenMagenta /= n;
    illuminant /= n;
  }
}

// The neutral level comes first because estimateColorBalance uses it to choose paxels. The two
// offsets are configured in neutral buttons and are scaled on the way in; the final factor changes
// only the two colour values.
OrvErrorPtr OrvDSbaCapabilityImpl::computeDSBA(double &neutral, double &greenMagenta, double &illuminant) {
  const OrvDSbaParams &p = *m_pDSbaParams;
  if (calcNeutSBA(p.DSBA_EDGE_COEF, p.DSBA_WSRX_CONST * p.DSBA_NEU_BUTTON, p.DSBA_EDGE_CONST * p.DSBA_NEU_BUTTON,
                  neutral) != orvNoError)
    return fail(1, "OrvDSbaCapabilityImpl::computeDSBA", "Unable to calculate estimated neutral point", __LINE__);
  estimateColorBalance(neutral, greenMagenta, illuminant);
  greenMagenta *= p.DSBA_SFS_FACTOR;
  illuminant *= p.DSBA_SFS_FACTOR;
  return orvNoError;
}

// Moves the balance by fixed offsets per band and by a share of the distance from the grey point.
// With grey 1000, neutral 1300, all three slopes 0.9 and no offsets, the neutral becomes 1000 +
// 0.9 * 300 = 1270.
void OrvDSbaCapabilityImpl::applyPreference(double neutral, double greenMagenta, double illuminant,
                                            double &preferredNeutral, double &preferredGreenMagenta,
                                            double &preferredIlluminant) const {
  const OrvDSbaParams &p = *m_pDSbaParams;
  const double grey = p.SRA_GRAY_POINT;
  const double d = neutral - grey;
  // Levels above the grey point use one set of slopes; those below it, or exactly on it, use the
  // other.
  const double red = d > 0 ? p.DSBA_RED_NEO : p.DSBA_RED_NEU;
  const double green = d > 0 ? p.DSBA_GREEN_NEO : p.DSBA_GREEN_NEU;
  const double blue = d > 0 ? p.DSBA_BLUE_NEO : p.DSBA_BLUE_NEU;
  const double mean = (red + green + blue) / 3.0;
  // Both colour slopes are 0 when the three bands have equal slopes, so a level error then causes
  // no change of colour.
  const double slopeGm = (green - mean) * 0.7071065623731627;
  const double slopeIll = (blue - green) * 0.4082482475943972;
  // Turns the band offsets into neutral, green-magenta and illuminant with the formulas of
  // buildPaxImage, but without its rounding.
  const double fn = (p.DSBA_RED_FPA + p.DSBA_GREEN_FPA + p.DSBA_BLUE_FPA) / 3.0;
  const double fgm = (2.0 * p.DSBA_GREEN_FPA - p.DSBA_RED_FPA - p.DSBA_BLUE_FPA) / 4.0;
  const double fill = (p.DSBA_BLUE_FPA - p.DSBA_RED_FPA) / 2.0;
  const double q = p.DSBA_CMM;
  // Colour and distance are cut to whole units before scaling, so a distance of -0.8 counts as 0.
  preferredGreenMagenta = fgm + q * t(greenMagenta) + slopeGm * t(d);
  preferredIlluminant = fill + q * t(illuminant) + slopeIll * t(d);
  preferredNeutral = fn + mean * t(d) + grey;
}

// Starts from the analysed balance on each call, so repeated calls do not add up the preference.
// Only the neutral is limited; the two colour values leave as the preference made them.
void OrvDSbaCapabilityImpl::getConstrainedBalance(double &neutral, double &greenMagenta, double &illuminant) {
  applyPreference(m_neu, m_gm, m_ill, neutral, greenMagenta, illuminant);
  // Stored before the limits are applied, so the dump shows what the preference alone produced.
  m_postPrefNeu = neutral;
  m_postPrefGm = greenMagenta;
  m_postPrefIll = illuminant;
  const OrvDSbaParams &p = *m_pDSbaParams;
  // The limits are given in buttons around the grey point. With grey 1000, a button of 20 and
  // constraints of -3 and 3 they are 940 and 1060, so a neutral of 1270 comes out as 1060.
  const double under = p.SRA_GRAY_POINT + p.DSBA_NEU_UNDER_CONSTRAINT * p.DSBA_NEU_BUTTON;
  const double over = p.SRA_GRAY_POINT + p.DSBA_NEU_OVER_CONSTRAINT * p.DSBA_NEU_BUTTON;
  if (under > neutral)
    neutral = under;
  else if (neutral > over)
    neutral = over;
}

// Inverts the transform of buildPaxImage and changes the sign, giving offsets that move the
// balance colour to the grey point. Neutral 1100, green-magenta 75 and illuminant 50 with grey
// 1000 give level -100, d = -100, f = 100 and s = 0. The shifts are then 0, -200 and -100, which
// bring 1000, 1200 and 1100 all to 1000.
OrvErrorPtr OrvDSbaCapabilityImpl::getShifts(std::int16_t shifts[3]) {
  double neutral = 0, greenMagenta = 0, illuminant = 0;
  getConstrainedBalance(neutral, greenMagenta, illuminant);
  const double level = m_pDSbaParams->SRA_GRAY_POINT - neutral;
  const std::int32_t d = t(-4.0 / 3.0 * greenMagenta);
  const std::int32_t f = t(d + illuminant + 2.0 * greenMagenta);
  // The third colour part is the negated sum of the other two, so together the three leave the
  // level unchanged.
  const std::int16_t s = static_cast<std::int16_t>(f + d);
  dsbaShifts[0] = static_cast<std::int16_t>(t(level + f));
  dsbaShifts[1] = static_cast<std::int16_t>(t(level + d));
  dsbaShifts[2] = static_cast<std::int16_t>(t(level - s));
  for (int band = 0; band < 3; ++band) shifts[band] = dsbaShifts[band];
  return orvNoError;
}

OrvErrorPtr OrvDSbaCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvDSbaCapabilityImpl::export";
  // Emptied first and filled only on success, so a failed export does not hand back an older pack.
  pack = OrvCapabilityParameterPackPtr();
  return orvGuard({function, kOrvDSbaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    using orv_dsba_capability_impl::kCodes;
    std::int16_t shifts[3];
    getShifts(shifts);
    // Holds three tables in a row, one of 4096 entries for each band.
    std::vector<std::int16_t> table(static_cast<std::size_t>(3 * kCodes));
    for (int band = 0; band < 3; ++band) {
      std::int16_t *entries = table.data() + band * kCodes;
      // Once one entry passes 4095 the rest of the band stays at 4095. This covers large shifts:
      // with 30000, code 2768 reaches 32768 and wraps to a negative 16-bit number, which would
      // otherwise become 0.
      bool above = false;
      for (std::int32_t i = 0; i < kCodes; ++i) {
        const std::int16_t entry = static_cast<std::int16_t>(i + shifts[band]);
        above = above || entry > 4095;
        // A shift of -100 turns code 50 into 0 and code 300 into 200; a shift of 200 holds codes
        // from 3896 upwards at 4095.
        entries[i] = above ? 4095 : std::max<std::int16_t>(entry, 0);
      }
    }
    OrvCapabilityParameterPackPtr made;
    const OrvErrorPtr error =
        orvExportLut("dsba", "dsba", kCodes, 3, table.data(), function, kOrvDSbaCapabilityImplFile, made);
    if (error == orvNoError) pack = made;
    return error;
  });
}

// Sets the index to -1 but keeps the parameters and the stored balance; the next analyze() chooses
// a set again.
void OrvDSbaCapabilityImpl::clearSelectedSet() {
  if (m_pDSbaParams) m_pDSbaParams->M_SELECTED_SET = -1;
}

std::ostream &OrvDSbaCapabilityImpl::print(std::ostream &stream) {
  using namespace orv_dsba_capability_impl;
  stream << "OrvDSbaCapabilityImpl:\n";
  if (m_pDSbaParams)
    m_pDSbaParams->print(stream);
  else
    stream << "  m_pDSbaParams = NULL\n";
  stream << "  m_neu         = " << m_neu << "\n"
         << "  m_gm          = " << m_gm << "\n"
         << "  m_ill         = " << m_ill << "\n"
         << "  nPaxCols      = " << nPaxCols << "\n"
         << "  nPaxRows      = " << nPaxRows << "\n"
         << "  m_efreq       = " << m_efreq << "\n"
         << "  m_Evalue      = " << m_Evalue << "\n"
         << "  m_EvalueRaw   = " << m_EvalueRaw << "\n"
         << "  m_Svalue      = " << m_Svalue << "\n"
         << "  m_SvalueRaw   = " << m_SvalueRaw << "\n"
         << "  m_postPrefNeu = " << m_postPrefNeu << "\n"
         << "  m_postPrefGm  = " << m_postPrefGm << "\n"
         << "  m_postPrefIll = " << m_postPrefIll << "\n"
         << "  dsbaShifts    = " << dsbaShifts[0] << " " << dsbaShifts[1] << " " << dsbaShifts[2] << "\n";
  stream << "  m_min         = ";
  printRow(stream, m_min, 6);
  stream << "  m_max         = ";
  printRow(stream, m_max, 6);
  stream << "  m_ave         = ";
  printRow(stream, m_ave, 6);
  stream << "  m_stripMax    = ";
  printRow(stream, m_stripMax, 4);
  stream << "  m_edgestripMax= ";
  printRow(stream, m_edgestripMax, 4);
  // The planes are written only for a detailed dump with a grid present, so ordinary dumps stay
  // short.
  if (!paxImage.empty() && OrvDump::isDetailed()) {
    const std::size_t planeSize = static_cast<std::size_t>(nPaxCols) * static_cast<std::size_t>(nPaxRows);
    for (int plane = 0; plane < kMask + 1; ++plane) {
      stream << kPlaneHeadings[plane] << "\n";
      const std::int16_t *values = paxImage.data() + plane * planeSize;
      // Writes 16 values to a line, with the last line holding the remainder: 900 paxels make 56
      // full lines and one of 4.
      for (std::size_t i = 0; i < planeSize; i += 16)
        printRow(stream, values + i, static_cast<int>(std::min<std::size_t>(16, planeSize - i)));
    }
    return stream;
  }
  // Tells the two cases apart: "NULL" when there is no grid, and the not-dumped text when one
  // exists but the dump is not detailed.
  for (const char *heading : kEmptyPlaneHeadings)
    stream << heading << (paxImage.empty() ? std::string("NULL") : orvNotDumpedText()) << "\n";
  return stream;
}
