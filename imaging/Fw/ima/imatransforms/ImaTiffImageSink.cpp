/*
 * Renders a region of the input into a TIFF file through a kernel that lives for one render.
 * Set-up refuses settings that can't be written, and prepareItems fixes the strip size and cuts
 * the region into strips. runComputeOrder depends on both results: it writes the header, runs the
 * base's compute order, during which writeItem passes strips to the kernel, then adds metadata and
 * resolution and closes the file. At the end the file's size is attached to the render context, if
 * there is one.
 */
#include "ImaTiffImageSink.h"

#include <algorithm>

#include "ImaCoreMisc.h"
#include "imaQueryMetadataItem.h"
#include "DroskPlatform.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaInputRgnSinkRenderedItem.h"
#include "ImaRenderLocalStorage.h"
#include "ImaSimpleDataOrg.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"
#include "PmtMetadata.h"
#include "PmtMetadataT.h"
#include "PmtTiffAccessor.h"
#include "declareAttribute.h"
#include "declareUIntAttribute.h"
#include "getAttributeValue.h"
#include "systemErrorText.h"

namespace ima_tiff_image_sink {

const char *const kImaTiffImageSinkFile = "ImaTiffImageSink";

DroskSmartPtr<ImaTransform> makeSink() {
  return DroskSmartPtr<ImaTransform>(new ImaTiffImageSink(DroskSmartPtr<ImaTransform>(), 0, std::string()));
}

const ImaTransformFactoryEntry ImaTiffImageSinkRegistryEntry("ImaTiffImageSink", "TiffSink", 1, 2, makeSink);

// The value of a metadata item of that type, when the graph has one.
template <class T>
bool metadataValue(ImaTransform &sink, const char *key, T &value) {
  const auto *typed = imaMetadataValue<T>(imaQueryMetadataItem(sink, key));
  // On this path value keeps what the caller put there, so callers must look at the result or set
  // a default first.
  if (typed == nullptr) return false;
  value = typed->mValue;
  return true;
}

}  // namespace ima_tiff_image_sink

using ima_tiff_image_sink::kImaTiffImageSinkFile;

ImaTiffImageSink::ImaTiffImageSink(const DroskSmartPtr<ImaTransform> &input, const std::u16string &fileName)
    : ImaFilenameAttribute(fileName), ImaSinkMetadata(true, "tiff_persist") {
  declareAttributes(input, 0);
}

ImaTiffImageSink::ImaTiffImageSink(const DroskSmartPtr<ImaTransform> &input, const std::string &fileName)
    : ImaFilenameAttribute(fileName), ImaSinkMetadata(true, "tiff_persist") {
  declareAttributes(input, 0);
}

ImaTiffImageSink::ImaTiffImageSink(const DroskSmartPtr<ImaTransform> &input, std::int32_t outputIndex,
                                   const std::string &fileName)
    : ImaFilenameAttribute(fileName), ImaSinkMetadata(true, "tiff_persist") {
  declareAttributes(input, outputIndex);
}

// The reference count starts afresh, since nobody holds the copy yet. The virtual bases are named
// here because the most derived class is the one that constructs them.
ImaTiffImageSink::ImaTiffImageSink(const ImaTiffImageSink &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaInputRgnSink(other), ImaFilenameAttribute(other),
      ImaSinkMetadata(other), stripWidth(other.stripWidth), rowsPerStrip(other.rowsPerStrip) {}

ImaTiffImageSink::~ImaTiffImageSink() = default;

void ImaTiffImageSink::declareAttributes(const DroskSmartPtr<ImaTransform> &input, std::int32_t outputIndex) {
  declareAttribute<bool>("tiledOutput", true, this);
  declareAttribute<std::int32_t>("compression", 1, this);
  declareAttribute<bool>("memMappedOutput", false, this);
  // Zero in both resolution attributes means that none was given, and resolution() then turns to
  // the metadata.
  declareAttribute<float>("Xresolution", 0.0f, this);
  declareAttribute<float>("Yresolution", 0.0f, this);
  declareUIntAttribute("resolutionUnit", IMA_UNIT_INCH, this, true);
  declareAttribute<bool>("memoryOutput", false, this);
  if (!input.isNull()) setPrimaryInput(input, outputIndex);
}

DroskSmartPtr<ImaTransform> ImaTiffImageSink::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaTiffImageSink(*this));
}

void ImaTiffImageSink::setupTransform() {
  ImaInputRgnSink::setupTransform();
  if (!hasGoodStatus()) return;
  const std::int32_t compression = getAttributeValue<std::int32_t>(this, "compression");
  if (compression != 1 && compression != 32773) {
    setStatus(ImaError(600, "Invalid compression for Tiff Sink (which requires NONE, or PACKBITS)",
                       kImaTiffImageSinkFile, __LINE__));
    return;
  }
  if (getAttributeValue<bool>(this, "memoryOutput")) {
    setStatus(ImaError(600, "Either the buffer is NULL or the buffer size is 0", kImaTiffImageSinkFile, __LINE__));
    return;
  }
  std::string message;
  if (!checkFileName(true, message)) setStatus(ImaError(600, message, kImaTiffImageSinkFile, __LINE__));
}

void ImaTiffImageSink::prepareItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaRegionVector &regions) {
  // Has to come first, as everything below works on renderRegion.
  setRegionFromDescriptor(desc);
  const ConstDroskSmartPtr<ImaDataOrg> org = connectedImageOutput()->getDataOrg(renderRegion);
  if (dynamic_cast<const ImaSimpleDataOrg *>(org.get()) == nullptr)
    throw ImaError(130, "Input must have a simple data org.", kImaTiffImageSinkFile, __LINE__);
  const ImaRect r = renderRegion->getPixelRect();
  // A strip is as tall as an input tile unless the region is shorter. A region of 1000 rows over
  // tiles of 256 gives 256 rows per strip, so the last of four strips has 232 rows; a region of
  // 100 rows gives one strip of 100.
  rowsPerStrip = std::min(r.height, org->height);
  stripWidth = r.width;
  // An empty region is not split, which keeps a zero strip size away from splitRegion.
  if (stripWidth > 0 && rowsPerStrip > 0)
    splitRegion(static_cast<std::uint32_t>(stripWidth), static_cast<std::uint32_t>(rowsPerStrip), renderRegion,
                regions);
  // Order is free because writeItem tells the kernel the rectangle of each strip and doesn't rely
  // on the strip before it.
  orderedItems = false;
}

void ImaTiffImageSink::writeItem(ImaRenderedItem &item) {
  // The reference cast throws std::bad_cast for an item of another class. The kernel used below is
  // set while runComputeOrder is at work, so this must not be called outside it.
  const ImaRect r = dynamic_cast<ImaInputRgnSinkRenderedItem &>(item).getRegion()->getPixelRect();
  kernel->outputRect(r.x, r.y, r.width, r.height);
}

void ImaTiffImageSink::resolution(float &x, float &y, std::uint16_t &unit) {
  x = getAttributeValue<float>(this, "Xresolution");
  y = getAttributeValue<float>(this, "Yresolution");
  if (x != 0 || y != 0) {
    // One given axis serves for both: 300 and 0 become 300 by 300.
    if (x == 0) x = y;
    if (y == 0) y = x;
    const std::uint32_t code = getUIntAttribute(this, "resolutionUnit");
    // These are TIFF's own unit codes: 3 for centimetres, 2 for inches and 1 for no absolute unit.
    // Any other attribute value becomes 1, which leaves just the ratio of x to y meaningful.
    unit = code == IMA_UNIT_CENTIMETER ? 3 : (code == IMA_UNIT_INCH ? 2 : 1);
    return;
  }
  if (!ima_tiff_image_sink::metadataValue(*this, "ImageContainer.DisplayXResolution", x)) {
    x = y = 72.0f;
    unit = 2;
    return;
  }
  // A missing vertical value means square pixels.
  if (!ima_tiff_image_sink::metadataValue(*this, "ImageContainer.DisplayYResolution", y)) y = x;
  std::uint8_t code = 0;
  const bool found = ima_tiff_image_sink::metadataValue(*this, "ImageContainer.DisplayResolutionUnit", code);
  // The metadata item is taken to use the same codes as TIFF, so 2 and 3 pass through unchanged; a
  // missing item or another code gives 1.
  unit = found && (code == 2 || code == 3) ? code : 1;
}

void ImaTiffImageSink::runComputeOrder(const DroskSmartPtr<ImaDataDesc> &desc) {
  ImaImageOutputCP *output = connectedImageOutput();
  try {
    Ima2DImage *image = output->get2DImage(renderRegion);
    kernel = DroskSmartPtr<ImaTiffImageSinkOp>(
        new ImaTiffImageSinkOp(getWideName(), getAttributeValue<bool>(this, "memMappedOutput")));
    kernel->setInputImage(image);
    kernel->stripWidth = stripWidth;
    kernel->rowsPerStrip = rowsPerStrip;
    // A failed prepare is reported through the kernel's status. Throwing it leads to the handlers
    // below, which drop the kernel as for any other failure.
    if (!kernel->prepare(0)) throw DroskError(*kernel->getStatus(0));
    kernel->setColorSpace(output->getColorSpace());
    const ImaRect r = renderRegion->getPixelRect();
    kernel->writeHeader(r.x, r.y, r.width, r.height);
    ImaInputRgnSink::runComputeOrder(desc);
    {
      // The accessor works on the file the kernel has open. The inner scope releases it before the
      // kernel finishes and closes that file.
      const ZnSmartPtr<PmtAccessor> accessor(new PmtTiffAccessor(kernel->fileObject()));
      persistMetadata(this, accessor.get());
    }
    float x = 0;
    float y = 0;
    std::uint16_t unit = 1;
    resolution(x, y, unit);
    kernel->setResolution(x, y, unit);
    kernel->close();
  } catch (DroskError &error) {
    // The kernel goes with the failed render, and its destruction closes
    // the file. Kept, it would make the next render add its image to that
    // file as a second directory behind the failed, incomplete one, where
    // readers take the first directory as the image and one marked as a
    // reduced-resolution subfile as a thumbnail; every render writes a file
    // of its own instead.
    kernel = DroskSmartPtr<ImaTiffImageSinkOp>();
    error.appendMessage(ImaCoreMisc::systemErrorReport());
    throw;
  } catch (...) {
    kernel = DroskSmartPtr<ImaTiffImageSinkOp>();
    throw;
  }
  // Taken after close(), when writing is over, and before the kernel that holds the count is
  // dropped.
  const std::uint32_t byteCount = kernel->byteCount;
  kernel = DroskSmartPtr<ImaTiffImageSinkOp>();
  const DroskSmartPtr<ImaRenderLocalStorage> storage = getRenderLocalStorage();
  // Without a render context there is nobody to tell the size to; the file is complete by now.
  if (storage.isNull() || storage->getRenderContext().isNull()) return;
  // The object is made once and kept, so a later render of this sink overwrites the count in the
  // same object.
  if (renderData.isNull()) renderData = DroskSmartPtr<ImaTiffMemImageSinkRenderData>(new ImaTiffMemImageSinkRenderData());
  renderData->byteCount = byteCount;
  storage->getRenderContext()->setAttachment(renderData.get());
}
