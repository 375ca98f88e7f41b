/*
 * Turns a JPEG decoding kernel into an image source. Set-up asks the kernel for its colour space,
 * data layout and decoding levels and publishes them on the source output; a render later gets the
 * kernel for the size it requests. Subclasses make the kernels, while this code decides when one
 * is created, reused, closed or dropped. The full-size kernel also answers the metadata keys, so
 * getOwnMetadata runs the set-up first. The map of reduced-level kernels is touched only under
 * levelLock.
 */
#include "ImaJpegSourceCommon.h"

#include <cstdlib>

#include "DroskMutexLock.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaUnits.h"
#include "ImaValue.h"
#include "ImaXyCoordSpace.h"
#include "PmtError.h"
#include "PmtMetadataT.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "imaDeclaredImageSize.h"
#include "imaNewMetadataItem.h"

namespace ima_jpeg_source_common {

const char *const kImaJpegSourceCommonFile = "ImaJpegSourceCommon";

// A key's position is the table index handed to the kernel's getQuantTable, so the order matters.
const char *const kTableKeys[] = {"DigitalProcess.Jpeg.LuminQTable", "DigitalProcess.Jpeg.Chroma1QTable",
                                  "DigitalProcess.Jpeg.Chroma2QTable", "DigitalProcess.Jpeg.AlphaQTable"};

}  // namespace ima_jpeg_source_common

using ima_jpeg_source_common::kImaJpegSourceCommonFile;

ImaJpegSourceCommon::ImaJpegSourceCommon() {
  colorSpaceName = declareAttribute<std::string>("color_space", std::string(), this);
}

// The attribute is looked up again by name in the copied transform, because other's pointer refers
// to an attribute that other's map owns.
ImaJpegSourceCommon::ImaJpegSourceCommon(const ImaJpegSourceCommon &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaJpeg2DImageGetter(other),
      densityUnit(other.densityUnit), xDensity(other.xDensity), yDensity(other.yDensity),
      densityKnown(other.densityKnown), densityRead(other.densityRead),
      colorSpaceName(findSimpleAttribute<std::string>(this, "color_space")) {}

ImaJpegSourceCommon::~ImaJpegSourceCommon() = default;

Ima2DImage *ImaJpegSourceCommon::get2DImage(std::int32_t width, std::int32_t height) {
  return sourceOutput == nullptr ? nullptr : sourceOutput->get2DImage(width, height);
}

void ImaJpegSourceCommon::forgetFile() {
  // Cleared together with the kernels; otherwise getOwnMetadata would keep answering with the
  // previous file's density.
  densityKnown = false;
  densityRead = false;
  kernel = DroskSmartPtr<ImaJpegImageSourceOp>();
  DroskMutexLock hold(&levelLock);
  levelKernels.clear();
}

void ImaJpegSourceCommon::closeKernels() {
  if (!kernel.isNull()) kernel->close();
  DroskMutexLock hold(&levelLock);
  for (auto &level : levelKernels) level.second->close();
}

void ImaJpegSourceCommon::setupJpeg() {
  const std::string &name = colorSpaceName->getValue();
  if (!kernel.isNull() && name != kernelColorSpaceName) {
    // Closing comes before dropping because determineOp hands out counted pointers: a kernel still
    // held by a render would otherwise outlive the drop with its file open.
    closeKernels();
    kernel = DroskSmartPtr<ImaJpegImageSourceOp>();
    DroskMutexLock hold(&levelLock);
    levelKernels.clear();
  }
  if (kernel.isNull()) createKernel();
  kernelColorSpaceName = name;
  // The name is set before the kernel is asked to describe its output. An empty name sets nothing;
  // going back from a name to empty still takes effect, as the test above has then replaced the
  // kernel with a fresh one.
  if (!name.empty()) kernel->setOutputColorSpaceName(name);
  ImaOutputInfo info;
  if (!kernel->getOutputInfo(info, 0)) {
    setStatus(kernel->statusError());
    return;
  }
  const ConstDroskSmartPtr<ImaColorSpace> colors = kernel->getColorSpace();
  if (colors.isNull()) {
    setStatus(ImaError(125, "The color space is NULL", kImaJpegSourceCommonFile, __LINE__));
    return;
  }
  if (info.dataOrg.isNull()) {
    setStatus(ImaError(125, "The data org is NULL", kImaJpegSourceCommonFile, __LINE__));
    return;
  }
  std::int32_t w = 0;
  std::int32_t h = 0;
  kernel->getResolution(0, w, h);
  // The coded data gives no useful bound on the pixels (a scan can code a
  // block in a fraction of a bit), so only the cap holds here.
  if (const std::string problem = imaDeclaredImageSizeProblem(w, h, 0, 0, 1); !problem.empty()) {
    setStatus(ImaError(130, "Jpeg image size refused. " + problem, kImaJpegSourceCommonFile, __LINE__));
    return;
  }
  const DroskSmartPtr<ImaXyCoordSpace> space(
      new ImaXyCoordSpace(ImaValue(w, IMA_UNIT_ARBITRARY), ImaValue(h, IMA_UNIT_ARBITRARY)));
  // Each level's size is registered because determineOp refuses sizes the coordinate space does
  // not support. If an 800 x 600 file offers a half-size level, 400 x 300 can then be requested
  // too, while the full size stays the selected one.
  for (std::int32_t level = 0; level < kernel->numResolutions(); ++level) {
    std::int32_t lw = 0;
    std::int32_t lh = 0;
    kernel->getResolution(level, lw, lh);
    space->addResolution(static_cast<std::uint32_t>(lw), static_cast<std::uint32_t>(lh));
  }
  space->selectResolutionByPixels(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
  // Reached only when the checks above have passed, so a failed set-up does not change the
  // output's attributes here. sourceOutput must be set by now.
  sourceOutput->setAttributes(true, ConstDroskSmartPtr<ImaXyCoordSpace>(space.get()), colors, info.dataOrg);
  clearStatus();
}

DroskSmartPtr<ImaImageOp> ImaJpegSourceCommon::determineOp(const ImaTileId &id, std::int32_t) {
  const ConstDroskSmartPtr<ImaXyCoordSpace> space =
      sourceOutput == nullptr ? ConstDroskSmartPtr<ImaXyCoordSpace>() : sourceOutput->getCoordSpace();
  if (space.isNull() || kernel.isNull() ||
      !space->isResolutionSupported(static_cast<std::uint32_t>(id.width), static_cast<std::uint32_t>(id.height)))
    throw ImaError(3, "Unsupported resolution", kImaJpegSourceCommonFile, __LINE__);
  const std::int32_t level = kernel->findResolution(id.width, id.height);
  if (level < 0) throw ImaError(3, "Unsupported resolution", kImaJpegSourceCommonFile, __LINE__);
  // The full size uses the shared kernel. A reduced level needs a clone, since selectResolution on
  // the shared one would change the level for its other users.
  if (level == 0) {
    kernel->setImageGetter(this);
    return DroskSmartPtr<ImaImageOp>(kernel.get());
  }
  // Held over both the look-up and the filling of the entry, so that two threads asking for the
  // same new level end up with one kernel.
  DroskMutexLock hold(&levelLock);
  DroskSmartPtr<ImaJpegImageSourceOp> &own = levelKernels[level];
  if (own.isNull()) {
    own = cloneKernel();
    own->selectResolution(id.width, id.height);
    own->setImageGetter(this);
    // Described here, once: render threads then only read the description.
    ImaOutputInfo info;
    own->getOutputInfo(info, 0);
  }
  return DroskSmartPtr<ImaImageOp>(own.get());
}

bool ImaJpegSourceCommon::acceptsOutputDataOrg(const ImaDataOrg &org) {
  // This may run before the set-up. The kernel made here is kept, and setupJpeg reuses it unless
  // the colour space name differs from kernelColorSpaceName.
  if (kernel.isNull()) createKernel();
  return kernel->isOk() && kernel->acceptsDataOrg(org, 0);
}

ZnSmartPtr<PmtMetadata> ImaJpegSourceCommon::storeQuantTable(const ptstring<char> &key,
                                                            const std::uint16_t table[64]) {
  std::vector<std::uint8_t> bytes(64);
  for (std::size_t i = 0; i < 64; ++i) bytes[i] = static_cast<std::uint8_t>(table[i] & 0xFF);
  return imaNewMetadataItem(metadataTree, key, bytes);
}

ZnSmartPtr<PmtMetadata> ImaJpegSourceCommon::storeDensity(const ptstring<char> &key) {
  if (key == "ImageContainer.DisplayResolutionUnit") return imaNewMetadataItem(metadataTree, key, densityUnit);
  return imaNewMetadataItem(metadataTree, key, key == "ImageContainer.DisplayXResolution" ? xDensity : yDensity);
}

ZnSmartPtr<PmtMetadata> ImaJpegSourceCommon::storeIccProfile(const ptstring<char> &key, const unsigned char *bytes,
                                                            std::uint32_t length) {
  // A null buffer gives an item holding an empty byte vector, not a null item.
  return imaNewMetadataItem(
      metadataTree, key, bytes == nullptr ? std::vector<std::uint8_t>() : std::vector<std::uint8_t>(bytes, bytes + length));
}

ZnSmartPtr<PmtMetadata> ImaJpegSourceCommon::getOwnMetadata(const ptstring<char> &key, std::int32_t) {
  ensureSetUp();
  if (!isStatusGood()) {
    DroskError status;
    throw DroskError(getStatusError(status));
  }
  try {
    for (std::int32_t i = 0; i < 4; ++i) {
      if (key != ima_jpeg_source_common::kTableKeys[i]) continue;
      std::uint16_t table[64];
      if (!kernel->getQuantTable(i, table)) return ZnSmartPtr<PmtMetadata>();
      return storeQuantTable(key, table);
    }
    if (key == "DigitalProcess.ICCProfile") {
      unsigned char *bytes = nullptr;
      std::uint32_t length = 0;
      kernel->getIccProfile(bytes, length);
      ZnSmartPtr<PmtMetadata> item;
      try {
        item = storeIccProfile(key, bytes, length);
      } catch (...) {
        // The profile buffer belongs to this call once the kernel has filled it, so it is freed on
        // the error path as well as after the item is stored.
        std::free(bytes);
        throw;
      }
      std::free(bytes);
      return item;
    }
    if (key == "ImageContainer.DisplayXResolution" || key == "ImageContainer.DisplayYResolution" ||
        key == "ImageContainer.DisplayResolutionUnit") {
      // One read serves all three keys until forgetFile. densityKnown remembers a negative answer
      // too, so a file without a density is not asked again.
      if (!densityRead) {
        std::uint16_t x = 0;
        std::uint16_t y = 0;
        densityKnown = kernel->getDensity(x, y, densityUnit);
        xDensity = x;
        yDensity = y;
        densityRead = true;
      }
      return densityKnown ? storeDensity(key) : ZnSmartPtr<PmtMetadata>();
    }
  } catch (const PmtError &) {
  }
  // Reached for an unknown key and after a PmtError, so a toolkit failure looks like a missing
  // item; other exceptions pass to the caller.
  return ZnSmartPtr<PmtMetadata>();
}
