#include "ImaRawImageSink.h"

#include <algorithm>
#include <cstring>

#include "DroskMutexLock.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaInputRgnSinkRenderedItem.h"
#include "ImaTransformFactoryEntry.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "imaFileOpen.h"

namespace ima_raw_image_sink {

const char *const kImaRawImageSinkFile = "ImaRawImageSink";
// Largest piece of one unbuffered write.
constexpr std::uint32_t kChunk = 0x2400000;
constexpr std::uint32_t kNoSystemResources = 1450;

DroskSmartPtr<ImaTransform> makeSink() {
  return DroskSmartPtr<ImaTransform>(new ImaRawImageSink(DroskSmartPtr<ImaTransform>(), std::string()));
}

const ImaTransformFactoryEntry ImaRawImageSinkRegistryEntry("ImaRawImageSink", "RawImageSink", 1, 3, makeSink);

// A strip's pixel block held in page-aligned memory, as unbuffered writing
// wants it; the block goes with the buffer.
class PageBuffer : public ImaRectBuffer {
 public:
  PageBuffer(const ImaDataOrg &org, std::size_t size)
      : ImaRectBuffer(org, 0, 0, -1, -1), size(size), pages(static_cast<std::uint8_t *>(drosk_platform::allocatePages(size))) {
    if (pages == nullptr)
      throw ImaError(10, "Failed to allocate a memory buffer of size " + std::to_string(size), kImaRawImageSinkFile,
                     __LINE__);
    adopt(pages, false);
  }
  ~PageBuffer() override {
    releaseData();
    drosk_platform::freePages(pages, size);
  }

 private:
  std::size_t size;
  std::uint8_t *pages;
};

}  // namespace ima_raw_image_sink

using ima_raw_image_sink::kImaRawImageSinkFile;

ImaRawImageSink::ImaRawImageSink(const DroskSmartPtr<ImaTransform> &input, const std::string &fileName)
    : ImaFilenameAttribute(fileName) {
  declareAttributes(input);
}

ImaRawImageSink::ImaRawImageSink(const DroskSmartPtr<ImaTransform> &input, const std::u16string &fileName)
    : ImaFilenameAttribute(fileName) {
  declareAttributes(input);
}

ImaRawImageSink::ImaRawImageSink(const ImaRawImageSink &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaRawImage(other), ImaInputRgnSink(other),
      ImaFilenameAttribute(other) {
  findAttributes();
}

ImaRawImageSink::~ImaRawImageSink() { closeOutput(); }

void ImaRawImageSink::declareAttributes(const DroskSmartPtr<ImaTransform> &input) {
  unbuffered = declareAttribute<bool>("useUnbufferedIO", false, this);
  overrideInterleaving = declareAttribute<bool>("overrideInterleaving", false, this);
  interleaving = declareAttribute<ImaLayout>("interleaving", PixelInterleaved, this);
  if (!input.isNull()) setPrimaryInput(input, 0);
}

void ImaRawImageSink::findAttributes() {
  unbuffered = findSimpleAttribute<bool>(this, "useUnbufferedIO");
  overrideInterleaving = findSimpleAttribute<bool>(this, "overrideInterleaving");
  interleaving = findSimpleAttribute<ImaLayout>(this, "interleaving");
}

DroskSmartPtr<ImaTransform> ImaRawImageSink::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaRawImageSink(*this));
}

void ImaRawImageSink::setupTransform() {
  ImaInputRgnSink::setupTransform();
  if (!hasGoodStatus()) return;
  std::string message;
  if (!checkFileName(true, message)) setStatus(ImaError(600, message, kImaRawImageSinkFile, __LINE__));
}

void ImaRawImageSink::setInfo(const DroskSmartPtr<ImaBufferInfo> &info, std::int32_t offset,
                              const ImaHardwareDesc &desc) {
  ImaRawImage::setInfo(info, offset);
  if (useUnbufferedIO()) computeTiles(0.4f);
  fileDesc = desc;
  converter = selectCopyConverter(ImaHardwareDesc::native(), fileDesc, conversionKind(tileOrg->elementType()));
  conversionBuffer.clear();
  if (converter != noCopyConversion()) conversionBuffer.assign(static_cast<std::size_t>(tileOrg->byteSize()), 0);
}

void ImaRawImageSink::prepareFileInfo(const DroskSmartPtr<ImaXyRegion> &region, ImaImageOutputCP *input) {
  const ImaRect r = region->getPixelRect();
  const ConstDroskSmartPtr<ImaDataOrg> upstream = input->getDataOrg(region);
  const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(upstream.get());
  if (simple == nullptr)
    throw ImaError(123, "ImaRawImageSink needs a simple data organization from its input", kImaRawImageSinkFile,
                   __LINE__);
  ConstDroskSmartPtr<ImaSimpleDataOrg> org = simple->simpleWithSize(r.width, r.height);
  if (overrideInterleaving->getValue()) org = org->simpleWithLayout(interleaving->getValue());
  setInfo(DroskSmartPtr<ImaBufferInfo>(new ImaBufferInfo(input->getColorSpace(), org)), dataOffset, fileDesc);
}

void ImaRawImageSink::prepareItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaRegionVector &regions) {
  setRegionFromDescriptor(desc);
  prepareFileInfo(renderRegion, connectedImageOutput());
  if (tileOrg->width > 0 && tileOrg->height > 0)
    splitRegion(static_cast<std::uint32_t>(tileOrg->width), static_cast<std::uint32_t>(tileOrg->height), renderRegion,
                regions);
  orderedItems = false;
}

void ImaRawImageSink::beforeOpen(const DroskSmartPtr<ImaXyRegion> &, ImaImageOutputCP *) {}

void ImaRawImageSink::openOutput() {
  stream.reset();
  if (useUnbufferedIO()) {
    handle.reset(new drosk_platform::UnbufferedFile());
    if (!handle->create(getWideName())) handle.reset();
    return;
  }
  stream = imaFileOpen(getWideName(), getName(), "wb");
}

void ImaRawImageSink::writeHeader(drosk_platform::File *) {}

void ImaRawImageSink::closeOutput() {
  if (stream != nullptr) stream->close();
  stream.reset();
  if (handle != nullptr) handle->close();
  handle.reset();
}

void ImaRawImageSink::runComputeOrder(const DroskSmartPtr<ImaDataDesc> &desc) {
  try {
    beforeOpen(renderRegion, connectedImageOutput());
    openOutput();
  } catch (...) {
    closeOutput();
  }
  if (useUnbufferedIO() ? handle == nullptr : stream == nullptr) {
    const ImaError error(130, "ImaRawImageSink could not open output file: " + getName(), kImaRawImageSinkFile,
                         __LINE__);
    setStatus(error);
    throw error;
  }
  try {
    writeHeader(stream.get());
    ImaInputRgnSink::runComputeOrder(desc);
  } catch (...) {
    closeOutput();
    throw;
  }
  closeOutput();
}

DroskSmartPtr<ImaRectBuffer> ImaRawImageSink::makeStripBuffer(const ImaRect &) {
  if (!useUnbufferedIO()) {
    DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(*tileOrg, 0, 0, -1, -1));
    buffer->allocate();
    return buffer;
  }
  const std::size_t sector = drosk_platform::volumeSectorSize(getWideName());
  const std::size_t bytes = static_cast<std::size_t>(tileOrg->byteSize());
  const std::size_t rounded = (bytes + sector - 1) / sector * sector;
  return DroskSmartPtr<ImaRectBuffer>(new ima_raw_image_sink::PageBuffer(*tileOrg, rounded));
}

const std::uint8_t *ImaRawImageSink::stripBytes(ImaRectBuffer &buffer) {
  const auto *org = dynamic_cast<const ImaSimpleDataOrg *>(buffer.getDataOrg().get());
  if (org == nullptr || !org->equals(*tileOrg, false))
    throw ImaError(130, "Raw Sink: Improper data organization given.", kImaRawImageSinkFile, __LINE__);
  if (converter == noCopyConversion()) return buffer.data();
  converter(buffer.data(), *tileOrg, conversionBuffer.data(), *tileOrg);
  return conversionBuffer.data();
}

void ImaRawImageSink::writeItem(ImaRenderedItem &item) {
  DroskMutexLock hold(&sinkLock);
  const DroskSmartPtr<ImaXyRegion> region = dynamic_cast<ImaInputRgnSinkRenderedItem &>(item).getRegion();
  const ImaRect r = region->getPixelRect();
  const DroskSmartPtr<ImaRectBuffer> buffer = makeStripBuffer(r);
  buffer->setRect(r);
  if (!connectedImageOutput()->fillRWBuffer(buffer, region, 1))
    throw ImaError(130, "ImaRawImageSink -- unable to get pixel data from connection point", kImaRawImageSinkFile,
                   __LINE__);
  const ImaRect origin = renderRegion->getPixelRect();
  buffer->setRect(ImaRect(r.x - origin.x, r.y - origin.y, r.width, r.height));
  if (useUnbufferedIO())
    writeUnbuffered(*buffer);
  else
    writeStrip(*buffer, *stream);
}

std::int64_t ImaRawImageSink::lastSample(const ImaRect &r) const {
  const std::size_t last = static_cast<std::size_t>(fileOrg->numBands - 1);
  return static_cast<std::int64_t>(r.height - 1) * fileOrg->lineStride +
         static_cast<std::int64_t>(r.width - 1) * fileOrg->pixelStride + fileOrg->bandOffsets[last] +
         fileOrg->bandTypes[last].getSize() - 1;
}

void ImaRawImageSink::eachSpan(const ImaRect &r, const std::uint8_t *bytes, const SpanWriter &put) const {
  const std::int64_t ls = fileOrg->lineStride;
  const std::int64_t ps = fileOrg->pixelStride;
  const std::int64_t at = static_cast<std::int64_t>(dataOffset) + r.y * ls + r.x * ps;
  if (layout != BandInterleaved) {
    put(at, bytes, lastSample(r) + 1, false);
    return;
  }
  const std::int64_t span = (r.height - 1) * ls + (r.width - 1) * ps;
  for (std::int32_t b = 0; b < fileOrg->numBands; ++b) {
    const std::size_t band = static_cast<std::size_t>(b);
    put(at + fileOrg->bandOffsets[band], bytes + tileOrg->bandOffsets[band], span + fileOrg->bandTypes[band].getSize(),
        true);
  }
}

std::string ImaRawImageSink::linesOf(const ImaRect &r) {
  return std::to_string(r.y) + " -> " + std::to_string(r.y + r.height - 1);
}

void ImaRawImageSink::writeStrip(ImaRectBuffer &buffer, drosk_platform::File &out) {
  const ImaRect r = buffer.getRect();
  eachSpan(r, stripBytes(buffer), [&](std::int64_t position, const std::uint8_t *from, std::int64_t count, bool banded) {
    if (!out.seek(position, 0))
      throw ImaError(130, "Raw Sink: Unable to seek to line: " + std::to_string(r.y), kImaRawImageSinkFile, __LINE__);
    if (out.write(from, static_cast<std::size_t>(count)) != static_cast<std::size_t>(count))
      throw ImaError(130,
                     "Raw Sink: Unable to write image, lines: " + linesOf(r) +
                         (banded ? "; error code: " + std::to_string(out.errorIndicator()) : std::string()),
                     kImaRawImageSinkFile, __LINE__);
  });
}

void ImaRawImageSink::writeUnbuffered(ImaRectBuffer &buffer) {
  const ImaRect r = buffer.getRect();
  std::uint32_t chunk = ima_raw_image_sink::kChunk;
  const auto fail = [&]() {
    const std::uint32_t code = drosk_platform::lastErrorCode();
    closeOutput();
    throw ImaError(130,
                   "Raw Sink: Unable to write image, lines: " + linesOf(r) + "; error code: " + std::to_string(code),
                   kImaRawImageSinkFile, __LINE__);
  };
  eachSpan(r, stripBytes(buffer), [&](std::int64_t position, const std::uint8_t *from, std::int64_t count, bool) {
    if (!handle->seek(position)) fail();
    while (count > 0) {
      const std::uint32_t piece = static_cast<std::uint32_t>(std::min<std::int64_t>(count, chunk));
      if (handle->write(from, piece)) {
        from += piece;
        count -= piece;
        continue;
      }
      // Short of system resources: the same piece again, smaller.
      if (drosk_platform::lastErrorCode() != ima_raw_image_sink::kNoSystemResources || (chunk /= 2) == 0) fail();
    }
  });
}
