/*
 * Filters noise from a three-band 16-bit image, with a sigma per band and sample value. The
 * constructor turns the float noise table into 16-bit sigmas once, and the other parameters wait
 * for checkParameters at computing time. computeWith mirrors the image outwards by half a window,
 * runs ImaNraFilter8 over each band of that copy and copies the result out. The padding moves each
 * pixel down and right by half a window and the filter writes as far up and left, so the two
 * shifts cancel.
 */
#include "ImaNraOpBase.h"

#include <cmath>
#include <limits>
#include <new>
#include <string>

#include "DroskEnv.h"
#include "ImaError.h"
#include "ImaNraFilter8.h"
#include "ImaPadOpT.h"
#include "ImaRectBufferCopier.h"
#include "ImaSimpleDataOrg.h"

namespace ima_nra_op_base {

const char *const kImaNraOpBaseFile = "imaext\\ImaNraOp";

// The sigma of a noise value: rounded half to even whatever the thread's
// rounding mode, then held to the 16-bit range (a huge scale must not wrap
// into a negative sigma that would switch the filter off).
std::int16_t sigmaOf(float noise, float scale) {
  const double v = static_cast<double>(static_cast<float>(noise * scale));
  // A NaN becomes 0, a sigma with which the filter copies its centre.
  if (std::isnan(v)) return 0;
  double r = std::floor(v);
  const double rest = v - r;
  // 2.5 stays at 2 because 2 is even, while 3.5 goes up to 4. Taking the floor first makes this
  // hold for negative values too: -2.5 gives -2.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
  // The limits come before the cast because converting an out-of-range floating value to an
  // integer is undefined; infinity ends at 32767.
  if (r < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
  if (r > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(r);
}

}  // namespace ima_nra_op_base

using ima_nra_op_base::kImaNraOpBaseFile;

ImaNraOpBase::ImaNraOpBase(const DroskSmartPtr<Ima2DImage> &image_, const ConstDroskSmartPtr<Tsc1DLut> &noiseTable,
                           std::int16_t filterSize, std::int16_t minValue, std::int16_t maxValue, float scaleFactor)
    : image(image_),
      _noiseTablePtr(noiseTable),
      _filterSize(filterSize),
      _minValue(minValue),
      _maxValue(maxValue),
      _scaleFactor(scaleFactor) {
  // A missing table is accepted here and refused by checkParameters, so the object can exist
  // without one but cannot compute.
  if (noiseTable.isNull()) return;
  // The attribute may hold a table of any element type; only floats are
  // noise values.
  const auto *floats = dynamic_cast<const Tsc1DLutT<float> *>(noiseTable.get());
  if (floats == nullptr || noiseTable->getPrecision() != Tsc1DLut::singleFloat)
    throw ImaError(13, "_noiseTablePtr must hold a float noise table.", kImaNraOpBaseFile, __LINE__);
  const std::int32_t channels = noiseTable->numChannels > 0 ? noiseTable->numChannels : 0;
  const std::int32_t entries = noiseTable->numEntries > 0 ? noiseTable->numEntries : 0;
  const std::size_t total = static_cast<std::size_t>(channels) * static_cast<std::size_t>(entries);
  // Allocated without throwing, so that a failure is reported as an ImaError like the others.
  short *block = new (std::nothrow) short[total == 0 ? 1 : total];
  if (block == nullptr) throw ImaError(4, "Unable to allocate memory short data array.", kImaNraOpBaseFile, __LINE__);
  for (std::int32_t c = 0; c < channels; ++c) {
    const float *row = floats->channel(c);
    if (row == nullptr) {
      // Until the sigma table has been built the block belongs to this constructor, so each
      // failure path before that must delete it.
      delete[] block;
      throw ImaError(4, "Invalid pointer, points to Null float noise table.", kImaNraOpBaseFile, __LINE__);
    }
    // Channels lie one after another: with 4096 entries, entry 5 of channel 1 is at 4101.
    for (std::int32_t e = 0; e < entries; ++e)
      block[static_cast<std::size_t>(c) * entries + e] = ima_nra_op_base::sigmaOf(row[e], scaleFactor);
  }
  try {
    sigma = new Tsc1DLutT<short>(block, channels, entries, Tsc1DLutT<short>::adopt);
  } catch (const std::bad_alloc &) {
    delete[] block;
    throw ImaError(4, "Unable to allocate memory for short noise table LUT.", kImaNraOpBaseFile, __LINE__);
  }
  for (std::int32_t c = 0; c < channels; ++c)
    if (sigma->channel(c) == nullptr)
      throw ImaError(4, "Invalid pointer, points to Null short noise table.", kImaNraOpBaseFile, __LINE__);
}

ImaNraOpBase::~ImaNraOpBase() = default;

bool ImaNraOpBase::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  if (info.getDataType() != ImaDataType::Short || info.numBands() != 3) {
    info.setError(ImaError(203, "The NRA op filters only three-band signed 16-bit images.", kImaNraOpBaseFile, __LINE__));
    return false;
  }
  // The result starts at the origin, which is the rectangle computeWith insists on.
  info.setRect(ImaRect(0, 0, info.width, info.height));
  return true;
}

bool ImaNraOpBase::acceptsBuffer(const ImaRectBuffer &buffer, int n) {
  // The organisation is tested for null before it is dereferenced.
  if (buffer.getDataOrg().isNull() || !acceptsDataOrg(*buffer.getDataOrg(), n)) return false;
  // Compares the size alone; computeWith also demands that the rectangle start at the origin.
  return buffer.getRect().width == description.width && buffer.getRect().height == description.height;
}

// refuse throws, so each test can rely on the ones before it: the table is known to exist when its
// channels are counted.
void ImaNraOpBase::checkParameters() const {
  const auto refuse = [](const std::string &message) {
    throw ImaError(13, message, kImaNraOpBaseFile, __LINE__);
  };
  if (_noiseTablePtr.isNull()) refuse("_noiseTablePtr cannot equal NULL.");
  // A null image counts as having no bands and no size. The window test below then refuses it, so
  // computeWith can use the image without a test of its own.
  const std::int32_t bands = image.isNull() ? 0 : image->dataOrg()->numBands;
  if (_noiseTablePtr->numChannels < bands) refuse("_noiseTable must have at minimum " + std::to_string(bands) + " bands");
  // Entries are indexed by sample value, so a maximum of 4095 needs 4096 of them. The addition is
  // done in int and does not overflow at 32767.
  if (_noiseTablePtr->numEntries < _maxValue + 1)
    refuse("_noiseTable must have at minimum " + std::to_string(_maxValue + 1) + " rows");
  if (_filterSize <= 1) refuse("_filterSize must be 3 or greater.");
  // An even window has no centre sample, and ImaNraFilter8::init would refuse it as well.
  if (_filterSize % 2 == 0) refuse("_filterSize must be odd.");
  const std::int32_t width = image.isNull() ? 0 : image->imageRect().width;
  const std::int32_t height = image.isNull() ? 0 : image->imageRect().height;
  if (_filterSize > width) refuse("_filterSize can not be larger than image width: " + std::to_string(width));
  if (_filterSize > height) refuse("_filterSize can not be larger than image height: " + std::to_string(height));
  if (_minValue >= _maxValue) refuse("_minValue must be less than _maxValue.");
  // Zero is allowed: it makes the sigmas 0 for finite noise values, and the image passes through
  // unchanged.
  if (_scaleFactor < 0) refuse("_scaleFactor must be positive .");
}

// T affects the padding step alone; the filter works on 16-bit samples whatever T is.
template <class T>
void ImaNraOpBase::computeWith(ImaRectBuffer &output) {
  checkParameters();
  const std::int32_t width = image->imageRect().width, height = image->imageRect().height;
  const auto refuse = [](const std::string &message) { throw ImaError(203, message, kImaNraOpBaseFile, __LINE__); };
  if (output.getDataOrg().isNull() || output.getDataOrg()->numBands != 3)
    refuse("The output image has " + std::to_string(output.getDataOrg().isNull() ? 0 : output.getDataOrg()->numBands) +
           " bands. It should have 3 bands.");
  if (image->dataOrg()->numBands != 3)
    refuse("The input image has " + std::to_string(image->dataOrg()->numBands) + " bands. It should have 3 bands.");
  if (output.getRect() != ImaRect(0, 0, width, height)) refuse("The NRA op can only produce entire images.");
  // The filter reads 16-bit samples through strides: only a simple
  // organisation of signed 16-bit samples can be filtered in place.
  if (output.getDataOrg()->getDataType() != ImaDataType::Short ||
      dynamic_cast<const ImaSimpleDataOrg *>(output.getDataOrg().get()) == nullptr)
    refuse("The NRA op can only produce signed 16-bit images of a simple organisation.");

  const std::int32_t n = _filterSize, h = n / 2;
  // A window of 5 on a 1000 x 800 image needs 1004 x 804. The working buffer takes the output's
  // organisation, so the test above covers the cast to ImaSimpleDataOrg below.
  ImaRectBuffer working(output.getDataOrg().get(), ImaRect(0, 0, width + n - 1, height + n - 1));
  working.allocate();
  const DroskSmartPtr<ImaPadOpT<T>> pad(new ImaPadOpT<T>(image, h, ImaPadOp::MIRROR, T(0)));
  ImaOutputInfo padInfo;
  // A failure of the padding step is passed on with its own status.
  if (!pad->getOutputInfo(padInfo, 0)) throw padInfo.status;
  pad->genRect(working, 0);

  const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*working.getDataOrg());
  const std::int32_t sampleSize = static_cast<std::int32_t>(sizeof(std::int16_t));
  // A window of 17 is the largest whose 16-bit lane sums hold for samples up to 4095: at 19, 18 *
  // 4095 = 73710 would wrap.
  const bool fast = n <= 17 && DroskEnv::isIntelMmx();
  for (std::int32_t b = 0; b < 3; ++b) {
    // The band's offset is in bytes, hence the addition before the cast.
    auto *first = reinterpret_cast<std::int16_t *>(working.data() + org.getByteOffset(0, 0, b));
    ImaNraFilter8 filter;
    // The filter counts in samples, so byte strides are divided by the sample size: 6 bytes per
    // pixel become 3. Each band has its own sigma channel and therefore its own init.
    filter.init(_filterSize, org.pixelStride / sampleSize, org.lineStride / sampleSize, sigma->channel(b),
                sigma->numEntries, first);
    // One window per image pixel; the last one ends exactly at the edge of the padded buffer.
    filter.filterBand(width, height, fast);
    filter.release();
  }
  // The results occupy the top left width x height of the buffer, so the copy leaves out the
  // remaining margin.
  working.setRect(ImaRect(0, 0, width, height));
  ImaRectBufferCopier::copy(output, working, ImaRect(0, 0, width, height));
}

// The template is defined in this source file, so the types other sources use must be instantiated
// here; these are the three of ImaNraOp.
template void ImaNraOpBase::computeWith<unsigned char>(ImaRectBuffer &output);
template void ImaNraOpBase::computeWith<short>(ImaRectBuffer &output);
template void ImaNraOpBase::computeWith<float>(ImaRectBuffer &output);
