/*
 * Turns one scene image into a sample image and a residual image for later analysis. The
 * constructor selects the settings through the rules that initialize installs, so initialize has
 * to come before the first scene. collectData then picks an image, brings it into band-interleaved
 * form if needed, runs the filter and hands two new buffers to the portfolio. The key selector is
 * shared by all scenes and is touched under the mapping's lock, while the DPI belongs to this
 * object alone.
 */
#include "OrvAneCapabilityImpl.h"

#include <algorithm>
#include <memory>

#include "DroskMutexLock.h"
#include "OrvAnePortfolioImage.h"
#include "OrvInit.h"
#include "OrvInitializeMapping.h"
#include "aneSampleAndResidual.h"
#include "orvAneGuard.h"
#include "orvAneMapping.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "orvSelectAneDpi.h"

namespace orv_ane_capability_impl {

const char *const kOrvAneCapabilityImplFile = "src\\libAne.orvane\\OrvAneCapabilityImpl";

// The listed image with the largest larger side of at least `least`, the
// first of equals; null when none has samples and size enough.
const OrvImageData *largest(const OrvSceneImpl::ImageList &images, std::int32_t least) {
  const OrvImageData *chosen = nullptr;
  std::int32_t chosenSide = 0;
  for (const OrvImageData &image : images) {
    const std::int32_t side = image.width > image.height ? image.width : image.height;
    if (image.image == nullptr || side < least) continue;
    // The strict comparison keeps the earlier of two equal images: 3000 x 2000 followed by 2000 x
    // 3000 both have side 3000, and the first stays chosen.
    if (chosen == nullptr || side > chosenSide) {
      chosen = &image;
      chosenSide = side;
    }
  }
  return chosen;
}

// A band-interleaved 12-bit copy of the toolkit image, in a buffer of its
// own.
OrvErrorPtr copyIemToOrvImage(const IemTImage<short> &source, OrvImageData &target) {
  const char *const function = "OrvAneCapabilityImpl::copyIemToOrvImage";
  // The target is reset without freeing anything, so it must not own a buffer on entry.
  target = OrvImageData();
  target.metric = ORV_METRIC_UNKNOWN;
  target.layout = ORV_BAND_INTERLEAVED;
  target.packing = ORV_SINGLE_16;
  target.width = source.getCols();
  target.height = source.getRows();
  target.nBands = 3;
  target.bitsPerPixel = 12;
  target.lineStride = 0;
  if (OrvErrorPtr error = target.allocateMemory(); error != orvNoError)
    return orvPropagateError(error, function, kOrvAneCapabilityImplFile, __LINE__);
  // Widening before the multiplication keeps large images from overflowing 32 bits. The planes lie
  // one after another without row padding: at 4 x 2 a plane has 8 samples, so row 1 of band 1
  // starts at 8 + 4 = 12.
  const std::size_t plane = static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height);
  for (std::int32_t b = 0; b < 3; ++b) {
    const IemTPlane<short> &band = source.getTPlane(b);
    for (std::int32_t y = 0; y < target.height; ++y)
      std::copy(band.getRow(y), band.getRow(y) + target.width,
                target.image + b * plane + static_cast<std::size_t>(y) * target.width);
  }
  return orvNoError;
}

// Puts the image under its name, replacing an item of that name; the item
// owns the buffer from here on (or frees it when it cannot be put).
bool insert(OrvSceneImpl::Portfolio &portfolio, const char *name, OrvImageData &image) {
  std::unique_ptr<OrvAnePortfolioImage> item;
  try {
    // If the item cannot be made, nobody else owns the buffer yet, so it is freed here.
    item.reset(new OrvAnePortfolioImage(name, image));
  } catch (...) {
    image.releaseMemory();
    return false;
  }
  // Clearing the caller's descriptor completes the handover. Otherwise the caller's OwnedBuffer
  // would free samples that the portfolio item still uses.
  image = OrvImageData();
  try {
    // If the map cannot take the entry, the local item still holds the buffer and frees it on
    // return.
    portfolio[name] = std::move(item);
    return true;
  } catch (...) {
    return false;
  }
}

// Frees a buffer this capability made, however the collection ends.
struct OwnedBuffer {
  OrvImageData image;
  ~OwnedBuffer() { image.releaseMemory(); }
};

}  // namespace orv_ane_capability_impl

using orv_ane_capability_impl::kOrvAneCapabilityImplFile;

OrvAneCapabilityImpl::OrvAneCapabilityImpl(const OrvScenePtr &scene) {
  const char *const function = "OrvAneCapabilityImpl::OrvAneCapabilityImpl";
  const OrvErrorPtr error = orvAneGuard({function, kOrvAneCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    return orvPropagateError(orvSelectAneDpi(scene, dpi), function, kOrvAneCapabilityImplFile, __LINE__);
  });
  // A constructor has no return value, so the failure is kept as the status, which collectData
  // checks first.
  if (error != orvNoError) setStatus(error);
}

OrvAneCapabilityImpl::~OrvAneCapabilityImpl() = default;

OrvErrorPtr OrvAneCapabilityImpl::initialize() {
  const char *const function = "OrvAneCapabilityImpl::initialize";
  return orvAneGuard({function, kOrvAneCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    const std::string install = OrvInit::installPath();
    if (install.empty())
      return OrvError::create(8, function, "Can't find install directory.", kOrvAneCapabilityImplFile, __LINE__);
    OrvAneMapping &mapping = orvAneMapping();
    return mapping.installed.run([]() -> OrvErrorPtr {
      // Scenes may be selecting while the folder is installed again: the
      // new rules replace the old ones under the selector's lock.
      OrvKeySelector rules;
      // The rules are read into a local selector first. A file that fails to load leaves the
      // current rules in place, and no scene waits on the lock during the reading.
      const OrvErrorPtr error = OrvInitializeMapping<OrvAneDpi>::initialize(
          OrvInit::installPath() + "\\" + orvParameterRoot + "\\ane\\", "ane.map", "ane", rules);
      if (error != orvNoError)
        return orvPropagateError(error, "OrvAneCapabilityImpl::initialize", kOrvAneCapabilityImplFile, __LINE__);
      OrvAneMapping &installed = orvAneMapping();
      DroskMutexLock held(&installed.lock);
      installed.keySelector = rules;
      return orvNoError;
    });
  });
}

OrvErrorPtr OrvAneCapabilityImpl::collectData(const OrvSceneImpl::ImageList &images,
                                              OrvSceneImpl::Portfolio &portfolio) {
  using namespace orv_ane_capability_impl;
  const char *const function = "OrvAneCapabilityImpl::collectData";
  return orvAneGuard({function, kOrvAneCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr status = getError(); status != orvNoError) return status;
    const AneParams &params = dpi.params;
    const OrvImageData *picked = largest(images, params.minMajorDim);
    // A scene without a suitable image succeeds and leaves the portfolio as it was, including
    // items from an earlier call.
    if (picked == nullptr) return orvNoError;
    // Declared ahead of the toolkit image so that it is destroyed after it; the image may still
    // refer to this buffer when an error returns early.
    OwnedBuffer copy;
    const OrvImageData *source = picked;
    // Planes that are already band-interleaved with a line stride of 0 are used in place; anything
    // else is first converted into a buffer owned here.
    if (picked->layout != ORV_BAND_INTERLEAVED || picked->lineStride != 0) {
      copy.image.nBands = 3;
      copy.image.bitsPerPixel = 12;
      OrvImageData from = *picked;
      if (OrvErrorPtr error = from.copyToBandInterleaved(copy.image); error != orvNoError)
        return orvPropagateError(error, function, kOrvAneCapabilityImplFile, __LINE__);
      source = &copy.image;
    }
    OrvImageData view = *source;
    IemTImage<short> image, samples, residuals;
    if (OrvErrorPtr error = view.shareToIemImage(image); error != orvNoError)
      return orvPropagateError(error, function, kOrvAneCapabilityImplFile, __LINE__);
    aneSampleAndResidual(image, params.rowSampling, params.colSampling, samples, residuals, params.filterMode,
                         params.useAvg, params.filterSize);
    // The toolkit image is let go before the buffer behind it is freed. Doing both now keeps the
    // converted copy from taking up memory next to the two output buffers. The destructor of copy
    // releases once more at the end, so releaseMemory must accept a second call.
    image = IemTImage<short>();
    copy.image.releaseMemory();
    OwnedBuffer sampled, residual;
    // Both copies are complete before either is inserted, so running out of memory in a copy
    // leaves the portfolio unchanged.
    if (OrvErrorPtr error = copyIemToOrvImage(samples, sampled.image); error != orvNoError)
      return orvPropagateError(error, function, kOrvAneCapabilityImplFile, __LINE__);
    if (OrvErrorPtr error = copyIemToOrvImage(residuals, residual.image); error != orvNoError)
      return orvPropagateError(error, function, kOrvAneCapabilityImplFile, __LINE__);
    if (!insert(portfolio, "AneSampledImage", sampled.image))
      return OrvError::create(1, function, "Unable to insert AneSampledImage into portfolio",
                              kOrvAneCapabilityImplFile, __LINE__);
    if (!insert(portfolio, "AneResidualImage", residual.image))
      return OrvError::create(1, function, "Unable to insert AneResidualImage into portfolio",
                              kOrvAneCapabilityImplFile, __LINE__);
    return orvNoError;
  });
}

std::ostream &OrvAneCapabilityImpl::print(std::ostream &stream) {
  OrvAneMapping &mapping = orvAneMapping();
  {
    // The inner block ends the lock before the DPI is printed, since the DPI is not shared between
    // scenes.
    DroskMutexLock held(&mapping.lock);
    stream << mapping.keySelector;
  }
  return dpi.print(stream);
}
