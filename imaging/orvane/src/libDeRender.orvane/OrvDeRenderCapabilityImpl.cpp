/*
 * Checks the profile name for the analysis and runs the transform on pixels for the apply step.
 * Since the transform accepts planar 16-bit data only, apply first settles a planar input and a
 * planar output, then fetches the transform, evaluates it and, where the destination has another
 * layout, writes the samples back one by one. Each failure ends the call at that step with the
 * error passed on.
 */
#include "OrvDeRenderCapabilityImpl.h"

#include "orvGuard.h"

namespace orv_de_render_capability_impl {

const char *const kOrvDeRenderCapabilityImplFile = "src\\libDeRender.orvane\\OrvDeRenderCapabilityImpl";

// The layout handed to the library takes rows as exactly width samples and never looks at
// lineStride, so an image with any nonzero stride goes through a copy.
bool planar(const OrvImageData &image) {
  return image.layout == ORV_BAND_INTERLEAVED && image.lineStride == 0 && image.packing == ORV_SINGLE_16;
}

// A planar working image, released with the scope.
struct WorkingImage {
  WorkingImage() {
    record.packing = ORV_SINGLE_16;
    record.nBands = 3;
    record.bitsPerPixel = 12;
  }
  // Not copyable, so that two destructors never release the memory of one record.
  WorkingImage(const WorkingImage &) = delete;
  WorkingImage &operator=(const WorkingImage &) = delete;
  ~WorkingImage() { record.releaseMemory(); }
  OrvImageData record;
};

// The planar result back into the destination's own layout.
void copyBack(const OrvImageData &result, OrvImageData &destination) {
  // Widened before multiplying: 50000 x 50000 samples make 2,500,000,000, more than a signed
  // 32-bit product can hold.
  const std::size_t plane = static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.height);
  // The band counts may differ; with three result bands and four in the destination, the fourth
  // keeps its samples.
  for (std::int32_t b = 0; b < destination.nBands && b < result.nBands; ++b)
    for (std::int32_t y = 0; y < destination.height; ++y)
      for (std::int32_t x = 0; x < destination.width; ++x) {
        orvPixel_t *at = nullptr;
        destination.getPixelAddress(x, y, b, at);
        // Bands follow each other whole: at width 4 and height 3, band 1, y 2, x 3 reads sample 12
        // + 8 + 3 = 23, the last of that band. A pixel without an address is skipped.
        if (at != nullptr) *at = result.image[b * plane + static_cast<std::size_t>(y) * result.width + x];
      }
}

}  // namespace orv_de_render_capability_impl

OrvErrorPtr OrvDeRenderCapabilityImpl::analyze(const OrvScenePtr &) {
  const char *const function = "OrvDeRenderCapabilityImpl::analyze";
  return orvGuard({function, orv_de_render_capability_impl::kOrvDeRenderCapabilityImplFile, __LINE__},
                  [&]() -> OrvErrorPtr {
                    if (OrvErrorPtr error = checkParameters(profileFileName); error != orvNoError)
                      return orvPropagateError(error, function,
                                               orv_de_render_capability_impl::kOrvDeRenderCapabilityImplFile, __LINE__);
                    return orvNoError;
                  });
}

OrvErrorPtr OrvDeRenderCapabilityImpl::apply(const OrvImageData &source, OrvImageData &destination) {
  using namespace orv_de_render_capability_impl;
  const char *const function = "OrvDeRenderCapabilityImpl::apply";
  return orvGuard({function, kOrvDeRenderCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Declared ahead of input and output, so the working memory lasts until the transform and the
    // copy back are done.
    WorkingImage sourceCopy, destinationCopy;
    OrvImageData input = source;
    if (!planar(source)) {
      if (OrvErrorPtr error = OrvImageData(source).copyToBandInterleaved(sourceCopy.record); error != orvNoError)
        return orvPropagateError(error, function, kOrvDeRenderCapabilityImplFile, __LINE__);
      input = sourceCopy.record;
    }
    OrvImageData output = destination;
    // A planar destination is written directly by the transform, even when it shares its pixels
    // with the source.
    const bool copyBackNeeded = !planar(destination);
    if (copyBackNeeded) {
      if (destination.image == source.image) {
        // In place: the working copy of the source takes the result.
        output = input;
      } else {
        destinationCopy.record.layout = ORV_BAND_INTERLEAVED;
        destinationCopy.record.width = destination.width;
        destinationCopy.record.height = destination.height;
        // Replaces the default of three bands; the size and band count must stand before
        // allocateMemory. The destination's old samples are not copied in, since the result
        // overwrites them.
        destinationCopy.record.nBands = destination.nBands;
        if (OrvErrorPtr error = destinationCopy.record.allocateMemory(); error != orvNoError)
          return orvPropagateError(error, function, kOrvDeRenderCapabilityImplFile, __LINE__);
        output = destinationCopy.record;
      }
    }
    DroskSmartPtr<OrvDeRender> transform;
    if (OrvErrorPtr error = OrvDeRender::instance(transform, profileFileName); error != orvNoError)
      return orvPropagateError(error, function, kOrvDeRenderCapabilityImplFile, __LINE__);
    if (OrvErrorPtr error = transform->deRender(input, output); error != orvNoError)
      return orvPropagateError(error, function, kOrvDeRenderCapabilityImplFile, __LINE__);
    // Reached only after the transform succeeded, so a failed evaluation is never copied back.
    if (copyBackNeeded) copyBack(output, destination);
    return orvNoError;
  });
}
