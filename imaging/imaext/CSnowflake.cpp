/*
 * Smooths samples in place: each result is the mean of those samples on a star-shaped window (row,
 * column and both diagonals) that differ from the centre by no more than a sigma. The table form
 * walks along a buffer through filterRow and takes sigma from a table indexed by the centre's
 * value. The LCC form runs over whole planes in LccMode and takes sigma from three cubes looked up
 * by the red, green and blue at the centre. Both end in meanRow, which writes to the window's top
 * left, so the output sits half a window up and left of its centres. Bad constructor arguments are
 * recorded, then thrown when filtering is asked for.
 */
#include "CSnowflake.h"

#include <new>
#include <ostream>
#include <sstream>
#include <type_traits>

#include "DroskPlatform.h"

namespace c_snowflake {

const char *const kParameterDump = "release/Parameters.txt";
const char *const kOffsetsAllocation = "CSnowflake::CSnowflake - Unable to allocate memory for index offsets array.";

// Holds a value to the table's ends; count must be at least 1. With 4096 entries, -5 reads entry 0
// and 5000 reads entry 4095.
std::int32_t sigmaIndex(std::int32_t value, std::int32_t count) {
  return value < 0 ? 0 : value >= count ? count - 1 : value;
}

// One window offset's samples of n positions `pix` apart added to the sums
// and counts of the positions where they lie within sigma of the centre.
template <class Stride>
void accumulate(const std::int16_t *samples, Stride pix, const std::int16_t *centre, const std::int32_t *sigma,
                std::int32_t *sum, std::int32_t *count, std::int32_t n) {
  for (std::int32_t x = 0; x < n; ++x) {
    const std::int32_t d = samples[x * pix];
    // The difference is taken in 16 bits, as the vector forms take it.
    const std::int32_t difference = static_cast<std::int16_t>(static_cast<std::uint16_t>(d - centre[x]));
    // Both limits are inclusive. The result is 0 or 1 and is used as a factor below, which keeps
    // the loop free of branches.
    const std::int32_t within = (difference <= sigma[x]) & (difference >= -sigma[x]);
    sum[x] += within * d;
    count[x] += within;
  }
}

}  // namespace c_snowflake

// The strides count samples, not bytes. The sigma table is kept by pointer and the data is
// overwritten, so both must outlive the filter.
CSnowflake::CSnowflake(std::int16_t windowSize, std::int32_t pixStride, std::int32_t lineStride,
                       const std::int16_t *sigma, std::int32_t sigmaCount, std::int16_t *data)
    : m_windowSize(windowSize), m_pixStride(pixStride), m_lineStride(lineStride), m_aSigma(sigma),
      m_nSigma(sigmaCount), lccForm(false), position(data) {
  checkParameters(true, sigma, sigmaCount, data);
  buildOffsets();
  dumpParameters();
}

CSnowflake::CSnowflake(const std::int16_t *red, const std::int16_t *green, const std::int16_t *blue,
                       std::int16_t *lum, std::int16_t *gm, std::int16_t *ill, std::int32_t width,
                       std::int32_t height, std::int16_t windowSize, const C3DLutT<short> &lumSigma,
                       const C3DLutT<short> &gmSigma, const C3DLutT<short> &illSigma, bool filterLum, bool filterChr)
    : m_windowSize(windowSize), m_pixStride(1), m_lineStride(width), lccForm(true), position(lum),
      sigmaL(lumSigma), sigmaGM(gmSigma), sigmaILL(illSigma), lookup{red, green, blue}, filtered{lum, gm, ill},
      m_iWidth(width), m_iHeight(height), m_bLum(filterLum), m_bChr(filterChr) {
  // One missing plane is enough to pass a null buffer to the check, so it is reported as an
  // invalid buffer pointer.
  const bool planes = red != nullptr && green != nullptr && blue != nullptr && lum != nullptr && gm != nullptr &&
                      ill != nullptr;
  checkParameters(false, nullptr, 0, planes ? lum : nullptr);
  buildOffsets();
}

CSnowflake::~CSnowflake() = default;

// Records the first failing condition without throwing; refuseWhenInvalid raises it later. Sigma
// arguments are judged in the table form alone, as the LCC form has no table.
void CSnowflake::checkParameters(bool tableForm, const void *sigma, std::int32_t sigmaCount, const void *data) {
  // A pixel stride that is not positive has no windows in a row at all.
  const bool windowFits = m_windowSize >= 1 && m_pixStride > 0 && m_lineStride / m_pixStride >= m_windowSize;
  if (!windowFits)
    errorText = "Invalid filter8a window size.";
  else if (m_lineStride <= 0)
    errorText = "Invalid buffer line length.";
  else if (tableForm && sigma == nullptr)
    errorText = "Invalid aSigma pointer.";
  else if (tableForm && sigmaCount <= 0)
    errorText = "Invalid aSigma array length.";
  else if (data == nullptr)
    errorText = "Invalid buffer pointer.";
  if (errorText != nullptr) m_sError = errorText;
}

// Lists the star's samples as distances from the window's top left, top row first and centre last.
// Four arms of w samples share one centre, hence 4w - 3 entries: 17 for a window of 5.
void CSnowflake::buildOffsets() {
  // The constructors call this even after a failed check, so a size below 1 is treated as 1 to
  // keep the array length positive.
  const std::int32_t w = m_windowSize < 1 ? 1 : m_windowSize;
  const std::int32_t h = w / 2;
  m_nOffset = static_cast<std::int16_t>(4 * w - 3);
  m_aOffset.reset(new (std::nothrow) std::int32_t[static_cast<std::size_t>(m_nOffset)]());
  if (!m_aOffset) throw c_snowflake::kOffsetsAllocation;
  std::int32_t n = 0;
  const auto add = [&](std::int32_t r, std::int32_t k) {
    if (n < m_nOffset) m_aOffset[n++] = r * m_lineStride + k * m_pixStride;
  };
  for (std::int32_t r = 0; r < h; ++r) {
    add(r, r);
    add(r, h);
    add(r, w - 1 - r);
  }
  for (std::int32_t k = 0; k < h; ++k) add(h, k);
  for (std::int32_t k = h + 1; k < w; ++k) add(h, k);
  for (std::int32_t r = h + 1; r < w; ++r) {
    add(r, w - 1 - r);
    add(r, h);
    add(r, r);
  }
  add(h, h);
  // With a window of 5, a line stride of 100 and a pixel stride of 1 this is 2 * 100 + 2 = 202.
  m_centerOffset = h * m_lineStride + h * m_pixStride;
}

void CSnowflake::refuseWhenInvalid() const {
  if (errorText != nullptr) throw errorText;
}

// Grows all the row arrays together and does not shrink them, so the size of rowSigma speaks for
// the rest. LccMode's swaps depend on the sigma rows having equal sizes.
void CSnowflake::reserveRow(std::int32_t n) {
  const auto size = static_cast<std::size_t>(n);
  if (rowSigma.size() >= size) return;
  rowSigma.resize(size);
  rowSum.resize(size);
  rowCount.resize(size);
  rowCentre.resize(size);
  for (auto &sigmas : lccSigmas) sigmas.resize(size);
}

// Filters n neighbouring windows whose first top left is topLeft. The caller must have called
// reserveRow and filled rowSigma for the n positions.
void CSnowflake::meanRow(std::int16_t *topLeft, std::int32_t n) {
  const std::ptrdiff_t pix = m_pixStride;
  std::int32_t *sum = rowSum.data();
  std::int32_t *count = rowCount.data();
  std::int16_t *centre = rowCentre.data();
  const std::int32_t *sigma = rowSigma.data();
  for (std::int32_t x = 0; x < n; ++x) {
    centre[x] = topLeft[x * pix + m_centerOffset];
    sum[x] = 0;
    count[x] = 0;
  }
  // The window offsets form the outer loop, so each pass runs along one line of samples and adds
  // it to all n sums.
  for (std::int32_t i = 0; i < m_nOffset; ++i) {
    // Rows of adjacent samples get a loop the compiler can vectorise.
    if (pix == 1)
      c_snowflake::accumulate(topLeft + m_aOffset[i], std::integral_constant<std::ptrdiff_t, 1>(), centre, sigma, sum,
                              count, n);
    else
      c_snowflake::accumulate(topLeft + m_aOffset[i], pix, centre, sigma, sum, count, n);
  }
  for (std::int32_t x = 0; x < n; ++x) {
    std::int16_t result = centre[x];
    // A sigma of zero or less turns the filter off here, and the centre sample is copied
    // unchanged.
    if (sigma[x] > 0) {
      // The centre always counts: count is at least 1.
      const std::int32_t half = count[x] / 2;
      // Rounds to nearest, halves away from zero: a sum of 10 over 4 gives (10 + 2) / 4 = 3, and
      // -10 gives -3.
      result = static_cast<std::int16_t>(sum[x] >= 0 ? (sum[x] + half) / count[x] : (sum[x] - half) / count[x]);
    }
    // Written after all sums of the row are done. Window offsets are not negative, so later
    // windows to the right or below do not read these results, and filtering a row in pieces gives
    // the same output.
    topLeft[x * pix] = result;
  }
}

void CSnowflake::filter8() { filterRow(1); }

// Filters n windows from the current position and then moves past them. The caller keeps n within
// the positions left in the row; zero or less does nothing, though a recorded error is still
// thrown.
void CSnowflake::filterRow(std::int32_t n) {
  refuseWhenInvalid();
  if (n <= 0) return;
  reserveRow(n);
  // The sigmas are read from the centres before meanRow overwrites any sample.
  for (std::int32_t x = 0; x < n; ++x)
    rowSigma[x] = m_aSigma[c_snowflake::sigmaIndex(position[x * static_cast<std::ptrdiff_t>(m_pixStride) + m_centerOffset],
                                                  m_nSigma)];
  meanRow(position, n);
  advance(n);
}

// Moves without filtering, for instance over a row's tail: with 100 samples a line and a window of
// 5, filterRow(96) and advance(4) reach the next line.
void CSnowflake::advance(std::int32_t samples) { position += static_cast<std::ptrdiff_t>(samples) * m_pixStride; }

// m_iHeight counts rows of windows, and each window reaches m_windowSize - 1 lines further down,
// so every plane needs m_iHeight + m_windowSize - 1 lines.
void CSnowflake::LccMode() {
  refuseWhenInvalid();
  const std::int32_t h = m_windowSize / 2;
  // A width of 100 and a window of 5 give 96 positions; the last 4 samples of a row keep their old
  // values.
  const std::int32_t positions = m_iWidth - m_windowSize + 1;
  if (positions <= 0) return;
  reserveRow(positions);
  const C3DLutT<short> *cubes[3] = {&sigmaL, &sigmaGM, &sigmaILL};
  const bool wanted[3] = {m_bLum, m_bChr, m_bChr};
  for (std::int32_t row = 0; row < m_iHeight; ++row) {
    const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(row) * m_iWidth;
    const std::ptrdiff_t centre = start + static_cast<std::ptrdiff_t>(h) * m_iWidth + h;
    // All three sigmas of a position come from one colour, and the row's sigmas are complete
    // before any plane is written.
    for (std::int32_t column = 0; column < positions; ++column) {
      const std::int32_t r = lookup[0][centre + column], g = lookup[1][centre + column],
                         b = lookup[2][centre + column];
      for (std::int32_t p = 0; p < 3; ++p) lccSigmas[p][column] = cubes[p]->valueAtCodes(r, g, b);
    }
    for (std::int32_t p = 0; p < 3; ++p) {
      if (!wanted[p]) continue;
      // Lends this plane's sigmas to meanRow without a copy; the second swap gives them back so
      // the next plane and row find their own.
      rowSigma.swap(lccSigmas[p]);
      meanRow(filtered[p] + start, positions);
      rowSigma.swap(lccSigmas[p]);
    }
  }
}

void CSnowflake::dumpParameters() const {
  // The engine's own trace of a filter's set-up, read by whoever tunes it: a
  // relative name, so it lands only where a "release" folder exists under
  // the working folder (in the emulated process, where relative names reach
  // no file, nowhere), and a filter is made whether or not the file opens.
  drosk_platform::File file;
  if (!file.open(c_snowflake::kParameterDump, "w")) return;
  std::ostringstream text;
  writeParameters(text);
  const std::string lines = text.str();
  file.write(lines.data(), lines.size());
}

void CSnowflake::writeParameters(std::ostream &stream) const {
  stream << "m_windowSize " << m_windowSize << "\nm_pixStride " << m_pixStride << "\nm_lineStride " << m_lineStride
         << "\nm_centerOffset " << m_centerOffset << "\nm_nOffset " << m_nOffset << "\nm_sError " << m_sError
         << "\nm_iMode 0\nm_iWidth " << m_iWidth << "\nm_iHeight " << m_iHeight << "\nm_bLum " << m_bLum
         << "\nm_bChr " << m_bChr << "\nm_nOffset " << m_nOffset << "\n";
  for (std::int32_t i = 0; i < m_nOffset; ++i) stream << "m_aOffset[" << i << "] " << m_aOffset[i] << "\n";
  stream << "m_nSigma " << m_nSigma << "\n";
  // The count may be set while the pointer is null, because the dump also runs for refused
  // arguments.
  for (std::int32_t i = 0; i < m_nSigma && m_aSigma != nullptr; ++i)
    stream << "m_aSigma[" << i << "] " << m_aSigma[i] << "\n";
}
