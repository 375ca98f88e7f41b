/*
 * Runs the BBAS filter over a whole three-band image laid out as separate planes. outputInfo turns
 * down a wrong sample type or band count. genRect reads the input straight into the output buffer,
 * spreads it into planes, has sharpen work on them in place and writes them back over the same
 * buffer. Belief bytes are wrapped rather than copied, so they must stay alive until the filter
 * returns.
 */
#include "ImaBBASOp.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <typeinfo>

#include "BBAS.h"
#include "ImaError.h"
#include "ImaPlaneView.h"
#include "TiffDebugHandler.h"
#include "orvDebugFolder.h"
#include "blockTonePipeline.h"
#include "imaCountedView.h"

namespace ima_bbas_op {

const char *const kImaBBASOpFile = "ImaBBASOp";

// The buffer's bands into the planes (`gather`) or back, a row of all
// three bands at a time, so that each pixel's samples are read together.
template <class T>
void copyRows(const ImaPlaneView<T> (&bands)[3], T *const (&planes)[3], std::int32_t width, std::int32_t height,
              bool gather) {
  for (std::int32_t y = 0; y < height; ++y) {
    // Widened before the product: 50000 x 50000 = 2500000000 would overflow a 32-bit int.
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (std::int32_t b = 0; b < 3; ++b) {
      T *sample = bands[b].row(y);
      T *plane = planes[b] + row;
      // The buffer is walked by the band's own step from pixel to pixel, while the planes are
      // packed with a step of 1.
      const std::ptrdiff_t step = bands[b].pixel;
      for (std::int32_t x = 0; x < width; ++x, sample += step) {
        if (gather)
          plane[x] = *sample;
        else
          *sample = plane[x];
      }
    }
  }
}

}  // namespace ima_bbas_op

// Lists, maps and strings are held by value, so the kernel keeps the settings it was made with.
// The copied maps still share their bytes with the originals.
template <class T>
ImaBBASOp<T>::ImaBBASOp(const DroskSmartPtr<Ima2DImage> &image, const BBASParameters &parameters,
                        const std::vector<double> &noiseMeans, const std::vector<double> &noiseRedSigmas,
                        const std::vector<double> &noiseGreenSigmas, const std::vector<double> &noiseBlueSigmas,
                        const std::vector<ImaBBASBeliefMap> &beliefMaps, const std::string &debugDir,
                        const std::string &debugName, std::int32_t debugLevel)
    : image(image),
      parameters(parameters),
      noiseMeans(noiseMeans),
      noiseRedSigmas(noiseRedSigmas),
      noiseGreenSigmas(noiseGreenSigmas),
      noiseBlueSigmas(noiseBlueSigmas),
      beliefMaps(beliefMaps),
      debugDir(debugDir),
      debugName(debugName),
      debugLevel(debugLevel) {}

template <class T>
ImaBBASOp<T>::~ImaBBASOp() = default;

template <class T>
bool ImaBBASOp<T>::outputInfo(ImaOutputInfo &info, int) {
  using ima_bbas_op::kImaBBASOpFile;
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  if (info.getDataType() != ImaDataType(typeid(T), sizeof(T))) {
    status = ImaError(603, "Input image data type does not match template data type in ImaBBASOp::outputInfo()",
                      kImaBBASOpFile, __LINE__);
    // The same error goes into the kernel's status and into the info, so a caller finds it in
    // either.
    info.setError(status);
    return false;
  }
  info.setSize(image->imageRect().width, image->imageRect().height);
  if (image->dataOrg()->numBands != 3) {
    status = ImaError(414, "This op only works with 3 band data.", kImaBBASOpFile, __LINE__);
    info.setError(status);
    return false;
  }
  return true;
}

template <class T>
void ImaBBASOp<T>::genRect(ImaRectBuffer &output, int) {
  using ima_bbas_op::kImaBBASOpFile;
  blockToneCheckShapes(*image, output, "The BBAS op can only produce entire images.");
  // The input is read through this view into the output's own memory, so no second interleaved
  // buffer is needed.
  const DroskSmartPtr<ImaRectBuffer> rgb = imaCountedView(output);
  if (!image->getRect(rgb, true)) throw ImaError(3, "The input image could not be read.", kImaBBASOpFile, __LINE__);
  const std::int32_t width = output.getRect().width, height = output.getRect().height;
  const std::uint64_t samples = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // Dividing the limit avoids overflowing the byte count being tested. With a 32-bit size_t and
  // short samples the bound is 4294967295 / 6 = 715827882 samples.
  if (samples > std::numeric_limits<std::size_t>::max() / (3 * sizeof(T)))
    throw ImaError(3, "The image is too large to filter.", kImaBBASOpFile, __LINE__);

  // One block, three planes after one another; the gathering writes every
  // sample, so the block is not cleared first.
  const std::unique_ptr<T[]> block(new T[static_cast<std::size_t>(3 * samples)]);
  // A 4 x 2 image has 8 samples a band, so the planes start at 0, 8 and 16.
  T *const planes[3] = {block.get(), block.get() + samples, block.get() + 2 * samples};
  // Height comes before width here, as in the belief planes below, the reverse of copyRows.
  IemTImage<T> planar(3, height, width, planes, false);
  const ImaPlaneView<T> bands[3] = {{output, 0}, {output, 1}, {output, 2}};
  ima_bbas_op::copyRows(bands, planes, width, height, true);

  std::vector<BBASSharpenBelief> beliefs;
  for (const ImaBBASBeliefMap &map : beliefMaps) {
    IemTPlane<unsigned char> plane;
    // A map without bytes keeps its place in the list with an empty plane, so beliefs match
    // beliefMaps in count and order.
    if (map.byteCount() > 0 && map.data != nullptr) plane = IemTPlane<unsigned char>(map.height, map.width, map.data);
    beliefs.push_back(BBASSharpenBelief(plane, map.weight));
  }
  // If this throws, the write-back is not reached and the buffer still holds the input's samples.
  sharpen(planar, beliefs);

  ima_bbas_op::copyRows(bands, planes, width, height, false);
}

template <class T>
void ImaBBASOp<T>::sharpen(IemTImage<T> &planes, const std::vector<BBASSharpenBelief> &beliefs) {
  using ima_bbas_op::kImaBBASOpFile;
  // The handler writes nothing at level 0: without one the filter makes no
  // copies for it either.
  TiffDebugHandler handler;
  const bool dumps = debugLevel > 0;
  // Tested before the handler is given the folder, so a refused target ends in error 600 with no
  // filtering done.
  if (dumps && !orvDebugTargetIsSafe(debugDir, debugName))
    throw ImaError(600, "Debug folder '" + debugDir + "' and name '" + debugName + "' must stay under the debug root.",
                   kImaBBASOpFile, __LINE__);
  handler.setDirectory(debugDir);
  handler.setPrefix(debugName);
  handler.setLevel(debugLevel);
  // The filter is given a pointer to the local handler, so the handler is declared first and
  // outlives it.
  BBAS filter(parameters, dumps ? &handler : nullptr);
  filter.apply(planes, planes, noiseMeans, noiseRedSigmas, noiseGreenSigmas, noiseBlueSigmas, beliefs);
}

// These two types match the cases in ImaBBASOperation::determineOp. Another sample type needs a
// line here, an extern declaration in the header and a case there.
template class ImaBBASOp<unsigned char>;
template class ImaBBASOp<short>;
