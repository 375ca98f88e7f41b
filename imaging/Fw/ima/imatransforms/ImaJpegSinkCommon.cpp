#include "ImaJpegSinkCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "DroskEnv.h"
#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "ImaColorSpace.h"
#include "ImaError.h"
#include "ImaGenericColorSpace.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaInputRgnSinkRenderedItem.h"
#include "ImaRectBuffer.h"
#include "ImaSimpleDataOrg.h"
#include "ImaUnits.h"
#include "PmtError.h"
#include "PmtMetadataT.h"
#include "declareAttribute.h"
#include "declareDctMethodAttribute.h"
#include "imaQueryMetadataItem.h"
#include "declareUIntAttribute.h"
#include "getAttributeValue.h"
#include "systemErrorText.h"

namespace ima_jpeg_sink_common {

const char *const kImaJpegSinkCommonFile = "ImaJpegSinkCommon";

const char *const kTableKeys[] = {"DigitalProcess.Jpeg.LuminQTable", "DigitalProcess.Jpeg.Chroma1QTable",
                                  "DigitalProcess.Jpeg.Chroma2QTable", "DigitalProcess.Jpeg.AlphaQTable"};

// A density the codec's 16-bit fields can hold, truncated.
std::uint16_t density(float value) {
  if (!(value > 0)) return 0;
  return static_cast<std::uint16_t>(std::min(value, 65535.0f));
}

}  // namespace ima_jpeg_sink_common

using ima_jpeg_sink_common::kImaJpegSinkCommonFile;

ImaJpegSinkCommon::ImaJpegSinkCommon() { declareSettings(); }

ImaJpegSinkCommon::ImaJpegSinkCommon(const ImaJpegSinkCommon &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaInputRgnSink(other),
      disableIntelJpeg(other.disableIntelJpeg), dct(other.dct), quality(other.quality),
      quantTables(other.quantTables), optimizeHuffman(other.optimizeHuffman), smooth(other.smooth),
      bandHeight(other.bandHeight), rowStride(other.rowStride) {}

ImaJpegSinkCommon::~ImaJpegSinkCommon() = default;

void ImaJpegSinkCommon::declareSettings() {
  declareAttribute<std::int32_t>("quality", 999, this);
  declareDctMethodAttribute("dctMethod", DCT_ISLOW, this, true);
  declareAttribute<bool>("optimizeHuffman", false, this);
  declareAttribute<std::int32_t>("smooth", 0, this);
  declareAttribute<bool>("disableIntelJpeg", false, this);
  declareAttribute<float>("Xresolution", 0.0f, this);
  declareAttribute<float>("Yresolution", 0.0f, this);
  declareUIntAttribute("resolutionUnit", IMA_UNIT_INCH, this, true);
  declareQuantTablesAttribute("quantTables", ImaQuantTables(4), this, true);
}

void ImaJpegSinkCommon::loadSettings() {
  quality = getAttributeValue<std::int32_t>(this, "quality");
  dct = getDctMethodAttribute(this, "dctMethod");
  optimizeHuffman = getAttributeValue<bool>(this, "optimizeHuffman");
  smooth = getAttributeValue<std::int32_t>(this, "smooth");
  quantTables = getQuantTablesAttribute(this, "quantTables");
  disableIntelJpeg = getAttributeValue<bool>(this, "disableIntelJpeg");
}

void ImaJpegSinkCommon::setupTransform() {
  loadSettings();
  ImaInputRgnSink::setupTransform();
}

void ImaJpegSinkCommon::prepareItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaRegionVector &regions) {
  setRegionFromDescriptor(desc);
  bandHeight = connectedImageOutput()->getDataOrg(renderRegion)->height;
  const ImaRect r = renderRegion->getPixelRect();
  if (r.width > 0 && bandHeight > 0)
    splitRegion(static_cast<std::uint32_t>(r.width), static_cast<std::uint32_t>(bandHeight), renderRegion, regions);
  orderedItems = true;
}

void ImaJpegSinkCommon::requireEightBitInput() {
  if (input()->commonPrecision() == ImaDataType(ImaDataType::UnsignedChar)) return;
  const ImaError error(130, "ImaJpegImageSink, incorrect data type, expecting U8", kImaJpegSinkCommonFile, __LINE__);
  setStatus(error);
  throw error;
}

std::int32_t ImaJpegSinkCommon::codecQuality() const { return quality == 999 ? 75 : quality; }

JpegColorSpace ImaJpegSinkCommon::colorSpaceCode(const ImaColorSpace &space) {
  const std::int32_t bands = space.getNumBands();
  const std::string name = space.getName();
  if (space.isRGBLike() || dynamic_cast<const ImaGenericColorSpace *>(&space) != nullptr) {
    if (bands == 4) return JpegRGBA;
    if (bands == 3) return JpegRGB;
  } else if (name.find("YCC") != std::string::npos) {
    return JpegYCC;
  } else if (name == "YCbCr") {
    return JpegYCbCr;
  } else if (name.find("CMYK") != std::string::npos) {
    return JpegCMYK;
  }
  return bands == 1 ? JpegGrayscale : JpegOther;
}

ZnSmartPtr<PmtMetadata> ImaJpegSinkCommon::metadataItem(const char *key) { return imaQueryMetadataItem(*this, key); }

void ImaJpegSinkCommon::setQuantTables() {
  bool fromAttribute = false;
  const std::int32_t q = codecQuality();
  for (std::size_t i = 0; i < 4 && i < quantTables.size(); ++i) {
    if (quantTables[i].size() != 64) continue;
    codec->setJpegQuantTable(static_cast<std::int32_t>(i), quantTables[i].data(), q);
    fromAttribute = true;
  }
  if (quality != 999 || fromAttribute) return;
  for (std::int32_t i = 0; i < 4; ++i) {
    const auto *table =
        imaMetadataValue<std::vector<std::uint8_t>>(metadataItem(ima_jpeg_sink_common::kTableKeys[i]));
    if (table == nullptr || table->mValue.size() != 64) continue;
    std::uint16_t values[64];
    std::copy(table->mValue.begin(), table->mValue.end(), values);
    codec->setJpegQuantTable(i, values, 50);
  }
}

void ImaJpegSinkCommon::setResolution() {
  float x = getAttributeValue<float>(this, "Xresolution");
  float y = getAttributeValue<float>(this, "Yresolution");
  std::uint16_t unit = 1;
  if (x != 0 || y != 0) {
    if (x == 0) x = y;
    if (y == 0) y = x;
    unit = getUIntAttribute(this, "resolutionUnit") == IMA_UNIT_CENTIMETER ? 2 : 1;
  } else if (const auto *shownX = imaMetadataValue<float>(metadataItem("ImageContainer.DisplayXResolution"))) {
    x = shownX->mValue;
    const auto *shownY = imaMetadataValue<float>(metadataItem("ImageContainer.DisplayYResolution"));
    y = shownY != nullptr ? shownY->mValue : x;
    const auto *shownUnit = imaMetadataValue<std::uint8_t>(metadataItem("ImageContainer.DisplayResolutionUnit"));
    const std::uint8_t u = shownUnit != nullptr ? shownUnit->mValue : 2;
    unit = u > 0 ? static_cast<std::uint16_t>(u - 1) : 0;
  } else {
    x = y = 72;
  }
  codec->setDPI(ima_jpeg_sink_common::density(x), ima_jpeg_sink_common::density(y), unit);
}

void ImaJpegSinkCommon::runComputeOrder(const DroskSmartPtr<ImaDataDesc> &desc) {
  requireEightBitInput();
  if (codec == nullptr)
    throw ImaError(10, "ImaJpegSinkCommon has no codec to write with", kImaJpegSinkCommonFile, __LINE__);
  if (!DroskEnv::optimization()) codec->disableMMX();
  const ImaRect r = renderRegion->getPixelRect();
  const std::int32_t bands = input()->numBands();
  const ConstDroskSmartPtr<ImaColorSpace> colors = input()->getColorSpace();
  codec->setImageInfo(static_cast<std::uint32_t>(r.width), static_cast<std::uint32_t>(r.height),
                      static_cast<std::uint16_t>(bands), colors.isNull() ? JpegOther : colorSpaceCode(*colors));
  codec->writeApp0();
  // A negative quality would wrap in the codec's unsigned field.
  codec->setJpegQuality(static_cast<std::uint16_t>(std::clamp(codecQuality(), 0, 65535)));
  if (dct < DCT_ISLOW || dct > DCT_FLOAT)
    throw ImaError(13, "Unhandled ImaJpegSinkCommon::dctMethod value", kImaJpegSinkCommonFile, __LINE__);
  codec->setJpegDCTMethod(static_cast<JpegDCTMethod>(dct));
  setQuantTables();
  setResolution();
  codec->startCompress();
  // In 64 bits: a region far wider than any JPEG must not wrap the stride.
  const std::int64_t stride = static_cast<std::int64_t>(bands) * r.width;
  if (stride > INT32_MAX)
    throw ImaError(130, "ImaJpegImageSink -- error writing Jpeg data", kImaJpegSinkCommonFile, __LINE__);
  rowStride = static_cast<std::int32_t>(stride);
  try {
    ImaInputRgnSink::runComputeOrder(desc);
  } catch (DroskError &error) {
    codec->stopCompress();
    codec.reset();
    DroskError raised(error);
    raised.appendMessage("\nSystem error code = " + std::to_string(drosk_platform::lastErrorCode()) +
                         "\nSystem error string = " + systemErrorText());
    throw raised;
  }
}

void ImaJpegSinkCommon::writeItem(ImaRenderedItem &item) {
  DroskMutexLock hold(&sinkLock);
  const DroskSmartPtr<ImaXyRegion> region = dynamic_cast<ImaInputRgnSinkRenderedItem &>(item).getRegion();
  const ImaRect r = region->getPixelRect();
  const ImaSimpleDataOrg org(r.width, bandHeight, ImaDataType(ImaDataType::UnsignedChar), input()->numBands(),
                             PixelInterleaved);
  const DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(org, r.x, r.y, r.width, r.height));
  buffer->allocate();
  if (!connectedImageOutput()->fillRWBuffer(buffer, region, 1))
    throw ImaError(130, "ImaJpegImageSink -- unable to get pixel data from connection point", kImaJpegSinkCommonFile,
                   __LINE__);
  std::uint32_t written = 0;
  std::uint32_t next = 0;
  if (codec == nullptr ||
      codec->writeScanLines(buffer->data(), rowStride, static_cast<std::uint32_t>(r.height), &written, &next) != JpegOk)
    throw ImaError(130, "ImaJpegImageSink -- error writing Jpeg data", kImaJpegSinkCommonFile, __LINE__);
}
