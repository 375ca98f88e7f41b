/*
 * Shrinks and enlarges planes by about a factor of two for the pyramid: downSample averages 2 x 2
 * samples, upSample interpolates between the four nearest ones. Their sizes fit together: an axis
 * of n samples shrinks to (n + 1) / 2 + 1, which is exactly the least that upSample needs to get
 * back to n. Both write into a plane the caller has already sized, and both throw when the sizes
 * don't fit.
 */
#include "Pfd.h"
#include "iemFormat.h"
#include "pfdGuard.h"

namespace pfd_sampling {

const char *const kPfdSamplingFile = "PfdSampling";

// The source pair of output k along an axis of n samples with m outputs:
// (0, 1) first, (2k - 1, 2k) in the middle and the last two pairs ending at
// the last sample, for odd and even n alike.
void requireSamples(const Pfd::Plane &a, const Pfd::Plane &b) {
  if (!a.isValid() || !b.isValid())
    throw IemError(IemErrEmptyObject, "A plane has no samples.", kPfdSamplingFile, __LINE__);
}

// With m = 5, 8 samples give pairs starting at 0, 1, 3, 5 and 6, and 7 samples give 0, 1, 3, 4 and
// 5, so the odd axis uses sample 4 in two middle pairs.
void pairOf(std::int32_t k, std::int32_t n, std::int32_t m, std::int32_t &first, std::int32_t &second) {
  if (k == 0) {
    first = 0;
  } else if (k >= m - 2) {
    first = n - 3 + (k - (m - 2));
  } else {
    first = 2 * k - 1;
  }
  second = first + 1;
}

}  // namespace pfd_sampling

using pfd_sampling::kPfdSamplingFile;

// A null debug handler is accepted: downSample tests it before writing its debug plane.
Pfd::Pfd(const PfdParams &params_, DebugHandler *debug_) : params(params_), debug(debug_) {}
Pfd::~Pfd() = default;

void Pfd::downSample(const Plane &source, Plane &destination) {
  pfdGuard(kPfdSamplingFile, [&] {
    pfd_sampling::requireSamples(source, destination);
    const std::int32_t rows = source.getRows();
    const std::int32_t cols = source.getCols();
    if (rows < 3 || cols < 3)
      throw IemError(IemErrDimensionMismatch,
                     iemFormat("Can't down-sample a plane of %d x %d: 3 rows and 3 columns are needed.", rows, cols),
                     kPfdSamplingFile, __LINE__);
    const std::int32_t outRows = (rows + 1) / 2 + 1;
    const std::int32_t outCols = (cols + 1) / 2 + 1;
    if (destination.getRows() != outRows || destination.getCols() != outCols)
      throw IemError(IemErrDimensionMismatch,
                     iemFormat("The down-sampled plane is %d x %d instead of %d x %d.", destination.getRows(),
                               destination.getCols(), outRows, outCols),
                     kPfdSamplingFile, __LINE__);
    // The column pairs are the same for each row, so they are worked out once.
    std::vector<std::int32_t> firstColumn(static_cast<std::size_t>(outCols));
    std::vector<std::int32_t> secondColumn(static_cast<std::size_t>(outCols));
    for (std::int32_t x = 0; x < outCols; ++x)
      pfd_sampling::pairOf(x, cols, outCols, firstColumn[static_cast<std::size_t>(x)],
                           secondColumn[static_cast<std::size_t>(x)]);
    for (std::int32_t y = 0; y < outRows; ++y) {
      std::int32_t a = 0;
      std::int32_t b = 0;
      pfd_sampling::pairOf(y, rows, outRows, a, b);
      const short *upper = source.getRow(a);
      const short *lower = source.getRow(b);
      short *out = destination.getRow(y);
      for (std::int32_t x = 0; x < outCols; ++x) {
        const std::int32_t e = firstColumn[static_cast<std::size_t>(x)];
        const std::int32_t f = secondColumn[static_cast<std::size_t>(x)];
        // Adding 2 before the shift rounds the mean: 1, 2, 2 and 2 sum to 7, and 9 >> 2 is 2. The
        // sum is formed in int, so four large shorts don't overflow.
        out[x] = static_cast<short>((upper[e] + upper[f] + lower[e] + lower[f] + 2) >> 2);
      }
    }
    if (debug != nullptr) debug->writePlane(destination, iemFormat("blockAvg%d", outRows).c_str());
  });
}

void Pfd::upSample(const Plane &source, Plane &destination) {
  pfdGuard(kPfdSamplingFile, [&] {
    pfd_sampling::requireSamples(source, destination);
    const std::int32_t rows = destination.getRows();
    const std::int32_t cols = destination.getCols();
    // The last output row reads source row (rows - 1) / 2 + 1, hence the + 2 for the count: 7 rows
    // need 5. A larger source is accepted.
    const std::int32_t needRows = (rows - 1) / 2 + 2;
    const std::int32_t needCols = (cols - 1) / 2 + 2;
    if (rows < 1 || cols < 1 || source.getRows() < needRows || source.getCols() < needCols)
      throw IemError(IemErrDimensionMismatch,
                     iemFormat("A plane of %d x %d can't be up-sampled to %d x %d.", source.getRows(), source.getCols(),
                               rows, cols),
                     kPfdSamplingFile, __LINE__);
    for (std::int32_t u = 0; u < rows; ++u) {
      // Odd outputs lie nearer to the later source row: u = 4 has near 2 and far 3, u = 5 has near
      // 3 and far 2. Columns follow the same rule through b.
      const std::int32_t a = u % 2;
      const short *near = source.getRow(u / 2 + a);
      const short *far = source.getRow(u / 2 + 1 - a);
      short *out = destination.getRow(u);
      for (std::int32_t v = 0; v < cols; ++v) {
        const std::int32_t b = v % 2;
        const std::int32_t x = v / 2;
        // The weights are 3/4 and 1/4 along each axis, multiplied and scaled by 16; the 8 rounds.
        // The planes must not share samples, because later output rows still read source rows that
        // earlier ones would have overwritten.
        out[v] = static_cast<short>((9 * near[x + b] + 3 * far[x + b] + 3 * near[x + 1 - b] + far[x + 1 - b] + 8) >> 4);
      }
    }
  });
}
