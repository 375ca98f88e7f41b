/*
 * Settings live as attributes; setupTransform copies them into fields and checks the input, and
 * runComputeOrder passes the fields to the Exif library through the shared handle. The handle must
 * already carry a file object by then. prepareItems cuts the region into strips, writeItem sends
 * each one to the file and, if an extended image is wanted, also samples it into that buffer.
 * Thumbnail and extended image follow the last strip. Failures inside the run close the handle
 * before they leave it, while a successful run leaves it open.
 */
#include "ImaExifSinkCommon.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ImaCoreMisc.h"
#include "imaQueryMetadataItem.h"
#include "DroskEnv.h"
#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "ImaColorSpace.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaInputRgnSinkRenderedItem.h"
#include "ImaRectBuffer.h"
#include "ImaSimpleDataOrg.h"
#include "ImaUnits.h"
#include "NIFExif.h"
#include "PmtError.h"
#include "PmtExifAccessor.h"
#include "PmtMetadataT.h"
#include "declareAttribute.h"
#include "declareExifDctMethodAttribute.h"
#include "declareExifTagListAttribute.h"
#include "declareExifVersionAttribute.h"
#include "declareUIntAttribute.h"
#include "getAttributeValue.h"
#include "imaNewMetadataItem.h"
#include "setAttributeValue.h"
#include "systemErrorText.h"

namespace ima_exif_sink_common {

const char *const kImaExifSinkCommonFile = "ImaExifSinkCommon";

// The order is the slot order of setCodecTables: index i here fills records[i], so luminance is
// slot 0 and alpha slot 3.
const char *const kTableKeys[] = {"DigitalProcess.Jpeg.LuminQTable", "DigitalProcess.Jpeg.Chroma1QTable",
                                  "DigitalProcess.Jpeg.Chroma2QTable", "DigitalProcess.Jpeg.AlphaQTable"};

// Every band unused until a write fills the descriptor.
void resetDescriptor(NIFImageDesc &desc) { desc = NIFImageDesc(); }

}  // namespace ima_exif_sink_common

using ima_exif_sink_common::kImaExifSinkCommonFile;

// The attributes must be declared here, before a setter, getter or loadSettings can reach them by
// name.
ImaExifSinkCommon::ImaExifSinkCommon() : ImaSinkMetadata(true, "exif_persist") {
  declareSettings();
  ima_exif_sink_common::resetDescriptor(descriptor);
}

// The reference count starts fresh instead of being copied. Handle, descriptor, extended image,
// ownTree, stripHeight and tablesFromMetadata are left out of the list and start at their
// defaults, so a copy shares no write in progress with its source.
ImaExifSinkCommon::ImaExifSinkCommon(const ImaExifSinkCommon &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaInputRgnSink(other),
      ImaSinkMetadata(other),
      writeJFIF(other.writeJFIF),
      disableIntelJpeg(other.disableIntelJpeg),
      dct(other.dct),
      quality(other.quality),
      quantTables(other.quantTables),
      metaData(other.metaData),
      tableSelection(other.tableSelection),
      thumbnailWidth(other.thumbnailWidth),
      thumbnailHeight(other.thumbnailHeight),
      extendedImageWidth(other.extendedImageWidth),
      extendedImageHeight(other.extendedImageHeight),
      version(other.version),
      inputIsAdobeSRGB(other.inputIsAdobeSRGB) {}

ImaExifSinkCommon::~ImaExifSinkCommon() {
  // A file object left by an interrupted write is closed, not leaked.
  if (handle.object != nullptr) NIFEXIF_Close(&handle, nullptr);
}

// The defaults repeat the field initialisers in the class and must stay in step with them. For
// quality and tableSelection 999 means "not set": runComputeOrder then makes no library call for
// them. An extended image size of 0 means no extended image.
void ImaExifSinkCommon::declareSettings() {
  declareAttribute<std::int32_t>("quality", 999, this);
  declareExifDctMethodAttribute("dctMethod", DCT_ISLOW, this, true);
  declareAttribute<std::int32_t>("tableSelection", 999, this);
  declareAttribute<std::int32_t>("thumbnailWidth", 160, this);
  declareAttribute<std::int32_t>("thumbnailHeight", 120, this);
  declareAttribute<std::int32_t>("extendedImageWidth", 0, this);
  declareAttribute<std::int32_t>("extendedImageHeight", 0, this);
  declareExifTagListAttribute("metaData", ExifTagList(), this, true);
  declareAttribute<bool>("disableIntelJpeg", false, this);
  declareQuantTablesAttribute("quantTables", ImaQuantTables(4), this, true);
  declareAttribute<float>("Xresolution", 0.0f, this);
  declareAttribute<float>("Yresolution", 0.0f, this);
  declareUIntAttribute("resolutionUnit", IMA_UNIT_INCH, this, true);
  declareExifVersionAttribute("ExifVersion", UNSPECIFIED_EXIF_VERSION, this, true);
}

// The write works from these cached fields, not from the attributes. The three resolution
// attributes are the exception: they have no field and setResolution reads them at write time.
void ImaExifSinkCommon::loadSettings() {
  quality = getAttributeValue<std::int32_t>(this, "quality");
  dct = getAttributeValue<dctMethod>(this, "dctMethod");
  tableSelection = getAttributeValue<std::int32_t>(this, "tableSelection");
  thumbnailWidth = getAttributeValue<std::int32_t>(this, "thumbnailWidth");
  thumbnailHeight = getAttributeValue<std::int32_t>(this, "thumbnailHeight");
  extendedImageWidth = getAttributeValue<std::int32_t>(this, "extendedImageWidth");
  extendedImageHeight = getAttributeValue<std::int32_t>(this, "extendedImageHeight");
  metaData = getAttributeValue<ExifTagList>(this, "metaData");
  quantTables = getAttributeValue<ImaQuantTables>(this, "quantTables");
  disableIntelJpeg = getAttributeValue<bool>(this, "disableIntelJpeg");
  version = getAttributeValue<exifVersion>(this, "ExifVersion");
}

void ImaExifSinkCommon::setupTransform() {
  loadSettings();
  ImaInputRgnSink::setupTransform();
  // A failed base set-up keeps its own status, and the input is not examined further.
  if (!hasGoodStatus()) return;
  const ConstDroskSmartPtr<ImaColorSpace> colors = input()->getColorSpace();
  // A missing colour space is refused like an unsuitable one; the message then carries an empty
  // name, because getName may only be called on a real object.
  if (colors.isNull() || !(colors->isRGBLike() || colors->isYCCLike())) {
    setStatus(ImaError(133,
                       "Invalid colorspace (" + (colors.isNull() ? std::string() : colors->getName()) +
                           ") Exif Sink only accepts RGB or YCbCr",
                       kImaExifSinkCommonFile, __LINE__));
    return;
  }
  if (!(input()->commonPrecision() == ImaDataType(ImaDataType::UnsignedChar)))
    setStatus(ImaError(50, "InputCP can't provide unsigned char image data.", kImaExifSinkCommonFile, __LINE__));
}

void ImaExifSinkCommon::prepareItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaRegionVector &regions) {
  setRegionFromDescriptor(desc);
  // Kept in a field because writeItem sizes its buffers with it later.
  stripHeight = connectedImageOutput()->getDataOrg(renderRegion)->height;
  // An empty region or a height of 0 adds no strips, so splitRegion never gets a zero cell size.
  // The cell is as wide as the region, which makes each strip hold complete rows.
  const ImaRect r = renderRegion->getPixelRect();
  if (r.width > 0 && stripHeight > 0)
    splitRegion(static_cast<std::uint32_t>(r.width), static_cast<std::uint32_t>(stripHeight), renderRegion, regions);
  // The scan line call in writeItem passes a row count but no position, so the file takes rows in
  // the order they arrive. Strips delivered out of order would end up in the wrong place in the
  // image.
  orderedItems = true;
}

// Both channels are served: code that looks at the status and code that catches the exception see
// the same error.
void ImaExifSinkCommon::raiseAsStatus(const ImaError &error) {
  setStatus(error);
  throw error;
}

// With text "Error setting predefined quant table." and status 7 the message ends in "(NIFExif err
// = 7)". The caller passes its own line, so that the error points at the failing call and not at
// this helper.
void ImaExifSinkCommon::facadeFailure(const char *text, int status, std::int32_t line) {
  raiseAsStatus(ImaError(130, std::string(text) + " (NIFExif err = " + std::to_string(status) + ")",
                         kImaExifSinkCommonFile, line));
}

// Picks the quantisation tables for this write: the application's first, else those in the input's
// metadata, else none. It runs after the quality and the predefined table have been set on the
// handle, so explicit tables are applied last.
void ImaExifSinkCommon::setCodecTables() {
  // Each record has 65 entries because the values sit at 1 to 64; entry 0 stays 0.
  std::uint16_t records[4][65] = {};
  bool filled[4] = {};
  bool any = false;
  for (std::size_t i = 0; i < 4 && i < quantTables.size(); ++i) {
    // A slot that does not hold exactly 64 values counts as not given. The default attribute has
    // four empty slots, so it fills nothing.
    if (quantTables[i].size() != 64) continue;
    std::copy(quantTables[i].begin(), quantTables[i].end(), records[i] + 1);
    filled[i] = any = true;
  }
  // Cleared for each write, since the end of runComputeOrder tests it and a value from an earlier
  // write would change the quality there.
  tablesFromMetadata = false;
  // Metadata tables are a fallback for when the application has chosen nothing. One table of its
  // own, a quality or a table selection is enough to keep them out.
  if (!any && quality == 999 && tableSelection == 999) {
    for (std::int32_t i = 0; i < 4; ++i) {
      const auto *table = imaMetadataValue<std::vector<std::uint8_t>>(
          imaQueryMetadataItem(*this, ima_exif_sink_common::kTableKeys[i]));
      // A key without an item, or with a table of another length, leaves its slot unfilled; the
      // other slots are still tried.
      if (table == nullptr || table->mValue.size() != 64) continue;
      std::copy(table->mValue.begin(), table->mValue.end(), records[i] + 1);
      filled[i] = tablesFromMetadata = true;
    }
    if (tablesFromMetadata) {
      // On the common JPEG quality scale 50 is the point where tables are used unscaled. The
      // setting is temporary: runComputeOrder sets 90 once everything is written.
      const int status = NIFEXIF_SetJPEGQuality(&handle, 50);
      if (status != 0) facadeFailure("Error setting Jpeg quality compression parameter.", status, __LINE__);
    }
    any = tablesFromMetadata;
  }
  if (!any) return;
  // An unfilled slot is passed as null and not as a record of zeros, which keeps "no table"
  // distinct from a table.
  const int status = NIFEXIF_SetCodecTables(&handle, filled[0] ? records[0] : nullptr, filled[1] ? records[1] : nullptr,
                                            filled[2] ? records[2] : nullptr, filled[3] ? records[3] : nullptr, nullptr,
                                            nullptr, nullptr, nullptr, 1);
  if (status != 0) facadeFailure("Error setting application defined quant table.", status, __LINE__);
}

// Runs after persistSinkMetadata, so these resolution items are set after the collected ones. With
// both values 0 neither density nor items are written. If just one is 0 it takes the other's
// value: x = 300 and y = 0 gives 300 by 300.
void ImaExifSinkCommon::setResolution(PmtAccessor &accessor) {
  float x = getAttributeValue<float>(this, "Xresolution");
  float y = getAttributeValue<float>(this, "Yresolution");
  if (x == 0 && y == 0) return;
  if (x == 0) x = y;
  if (y == 0) y = x;
  const std::uint32_t unitId = getUIntAttribute(this, "resolutionUnit");
  // These are the Exif ResolutionUnit codes: 3 for centimetre, 2 for inch and 1 for no absolute
  // unit, which any other unit id falls back to.
  const unsigned short unit = unitId == IMA_UNIT_CENTIMETER ? 3 : unitId == IMA_UNIT_INCH ? 2 : 1;
  NIFEXIF_SetDensity(&handle, x, y, unit);
  // The same values go out a second time as metadata items, so that the density on the handle and
  // the items agree.
  for (const ZnSmartPtr<PmtMetadata> &item :
       {imaNewMetadataItem<float>(ownTree, "ImageContainer.DisplayXResolution", x),
        imaNewMetadataItem<float>(ownTree, "ImageContainer.DisplayYResolution", y),
        imaNewMetadataItem<unsigned char>(ownTree, "ImageContainer.DisplayResolutionUnit",
                                          static_cast<unsigned char>(unit))})
    accessor.setMdValue(item, false);
}

void ImaExifSinkCommon::persistSinkMetadata(const ConstDroskSmartPtr<ImaColorSpace> &colors, PmtAccessor &accessor) {
  // The toolkit's errors are no DroskErrors; they are turned into the
  // sink's error as well, so that the outer handler still closes the file.
  const auto failure = [](const std::string &message) {
    // Used by both handlers below, so either error family leaves as an ImaError with the same
    // wording.
    return ImaError(130, message + "\nError writing metadata in exif sink" + ImaCoreMisc::systemErrorReport() + "\n",
                    kImaExifSinkCommonFile, __LINE__);
  };
  try {
    // Without a chosen version the key joins the persisted metadata and the version comes from
    // there; a chosen one is set directly on the handle.
    if (version == UNSPECIFIED_EXIF_VERSION)
      addMetadataKey("ImageContainer.ExifVersion");
    else
      NIFEXIF_SetExifVersion(&handle, static_cast<int>(version));
    // getOwnMetadata answers only while this flag is true, so it has to be set before
    // persistMetadata runs with this sink as its argument. It is worked out anew for each write,
    // as the input may have changed.
    inputIsAdobeSRGB = !colors.isNull() && colors->getName() == "AdobeSRGB";
    if (inputIsAdobeSRGB)
      for (const char *key :
           {"ImageContainer.Gamma", "ImageContainer.ColorSpaceInformation", "ImageContainer.Interoperability.Index",
            "ImageContainer.Interoperability.Version", "ImageContainer.WhitePoint",
            "ImageContainer.PrimaryChromaticities", "ImageContainer.YCbCrCoefficients"})
        addMetadataKey(key);
    persistMetadata(this, &accessor);
  } catch (const DroskError &error) {
    throw failure(error.getMessage());
  } catch (const ZnError &error) {
    throw failure(error.getDescription());
  }
}

// The order matters: compression settings and metadata go to the handle first, then the band
// layout and extended buffer are prepared, then the strips run, and the thumbnail and extended
// image come last because they need the finished pixels.
void ImaExifSinkCommon::runComputeOrder(const DroskSmartPtr<ImaDataDesc> &desc) {
  if (DroskEnv::isIntelMmx() && !DroskEnv::optimization()) NIFEXIF_DisableMMX(&handle);
  const ConstDroskSmartPtr<ImaColorSpace> colors = input()->getColorSpace();
  const std::int32_t bands = connectedImageOutput()->getDataOrg(renderRegion)->numBands;
  // This test stands outside the try block, so it has to close the handle itself.
  if (bands != 3) {
    // The file object made for this write would otherwise stay open until
    // the next write replaced it.
    NIFEXIF_Close(&handle, nullptr);
    throw ImaError(13, "Incompatible number of image bands -- " + std::to_string(bands) + ". Expected 3 bands.",
                   kImaExifSinkCommonFile, __LINE__);
  }
  try {
    int status = 0;
    if (quality != 999 && (status = NIFEXIF_SetJPEGQuality(&handle, quality)) != 0)
      facadeFailure("Error setting Jpeg quality compression parameter.", status, __LINE__);
    // The attribute can hold a number outside the three enumerators, for example 3; it is refused
    // here before it reaches the library.
    if (dct < DCT_ISLOW || dct > DCT_FLOAT)
      throw ImaError(13, "Unhandled ImaExifSinkCommon::dctMethod value", kImaExifSinkCommonFile, __LINE__);
    if ((status = NIFEXIF_SetJPEGDCTMethod(&handle, static_cast<int>(dct))) != 0)
      facadeFailure("Error setting Jpeg DCT Method compression parameter.", status, __LINE__);
    if (tableSelection != 999 && (status = NIFEXIF_SetPredefinedQuantTable(&handle, tableSelection)) != 0)
      facadeFailure("Error setting predefined quant table.", status, __LINE__);
    setCodecTables();
    // Lent the handle, never its owner; released before the handle closes.
    const ZnSmartPtr<PmtAccessor> accessor(new PmtExifAccessor(&handle));
    persistSinkMetadata(colors, *accessor);
    if (metaData.count > 0 && (status = NIFEXIF_SetTagList(&handle, &metaData)) != 0)
      facadeFailure("Error setting metaData for ", status, __LINE__);
    setResolution(*accessor);

    const ImaRect r = renderRegion->getPixelRect();
    // A space that is both RGB-like and YCC-like counts as RGB, and so does a missing one.
    const bool ycc = !colors.isNull() && !colors->isRGBLike() && colors->isYCCLike();
    descriptor.bandCount = 3;
    for (std::int32_t k = 0; k < 3; ++k) {
      NIFBandDesc &band = descriptor.bands[k];
      // RGB bands get the codes 3, 4, 5 and YCC bands 23, 24, 25.
      band.code = (ycc ? 23 : 3) + k;
      band.offset = 0;
      band.hSubsampling = band.vSubsampling = 1;
      // Describes interleaved rows without padding, matching the buffer writeItem allocates: a
      // region 640 wide has a line stride of 1920 bytes. The data pointers are not known yet and
      // are filled in strip by strip.
      band.pixelStride = 3;
      band.lineStride = 3 * r.width;
    }
    // Must exist before the strips run, since writeItem samples into it only when it is not null.
    // The cast comes first so that the product is computed in size_t: 320 by 240 needs 230400
    // bytes.
    if (extendedImageWidth > 0 && extendedImageHeight > 0)
      extendedImage.reset(new unsigned char[static_cast<std::size_t>(extendedImageWidth) * extendedImageHeight * 3]);

    ImaInputRgnSink::runComputeOrder(desc);

    // Either dimension below 1 means no thumbnail, which the library is told explicitly. The last
    // argument is true only for the default size of 160 by 120.
    if (thumbnailWidth >= 1 && thumbnailHeight >= 1) {
      status = NIFEXIF_MakeThumbnail(&handle, static_cast<std::uint16_t>(thumbnailWidth),
                                     static_cast<std::uint16_t>(thumbnailHeight), 90,
                                     thumbnailWidth == 160 && thumbnailHeight == 120);
    } else {
      status = NIFEXIF_SetNoThumbnail(&handle);
    }
    // Checks whichever of the two thumbnail calls was made.
    if (status != 0) {
      raiseAsStatus(ImaError(130, "Error writing thumbnail, NIFStatus = " + std::to_string(status) + ImaCoreMisc::systemErrorReport(),
                             kImaExifSinkCommonFile, __LINE__));
    }
    if (extendedImage != nullptr) {
      // Starts from the strip descriptor to keep its band codes and pixel stride. Size, line
      // stride and data pointers must be replaced, as they describe the full-size strips: an
      // extended image 320 wide has a stride of 960.
      NIFImageDesc reduced = descriptor;
      reduced.bandCount = 3;
      reduced.width = static_cast<std::uint32_t>(extendedImageWidth);
      reduced.height = static_cast<std::uint32_t>(extendedImageHeight);
      for (std::int32_t k = 0; k < 3; ++k) {
        reduced.bands[k].lineStride = static_cast<std::int32_t>(reduced.bands[k].pixelStride) * extendedImageWidth;
        reduced.bands[k].data = extendedImage.get() + k;
      }
      if ((status = NIFEXIF_WriteExtendedImage(&handle, &reduced, 90)) != 0) {
        raiseAsStatus(ImaError(
            130, "Error writing Extended Image, NIFStatus = " + std::to_string(status) + ImaCoreMisc::systemErrorReport() + "\n",
            kImaExifSinkCommonFile, __LINE__));
      }
    }
    // Ends the temporary 50 from setCodecTables. A quality the application chose is left alone.
    if (tablesFromMetadata && quality == 999) NIFEXIF_SetJPEGQuality(&handle, 90);
  } catch (DroskError &error) {
    // Closes the file object so that no half-written file stays open on the handle; the error then
    // goes on with the system's report appended.
    NIFEXIF_Close(&handle, nullptr);
    DroskError raised(error);
    raised.appendMessage(ImaCoreMisc::systemErrorReport() + "\n");
    throw raised;
  } catch (const ZnError &error) {
    // A metadata toolkit error (its table failing to load) closes the file
    // as the sink's own errors do.
    NIFEXIF_Close(&handle, nullptr);
    throw ImaError(130, std::string(error.getDescription()) + "\n" + ImaCoreMisc::systemErrorReport() + "\n",
                   kImaExifSinkCommonFile, __LINE__);
  }
}

// Nearest-pixel sampling spread over the strips: extended pixel (i, j) takes region pixel (i * W /
// w, j * H / h), rounded down. x0 and y0 are relative to the render region, and the strip's rows
// are packed at sw * 3 bytes.
void ImaExifSinkCommon::addDecimated(const unsigned char *strip, std::int32_t x0, std::int32_t y0, std::int32_t sw,
                                     std::int32_t sh) {
  const ImaRect r = renderRegion->getPixelRect();
  const std::int64_t W = r.width, H = r.height, w = extendedImageWidth, h = extendedImageHeight;
  // ceil(a / b) for non-negative a and positive b.
  const auto ceilDiv = [](std::int64_t a, std::int64_t b) { return (a + b - 1) / b; };
  // The range holds exactly the rows whose source row lies in this strip, so neighbouring strips
  // neither skip nor repeat one. With H = 100, h = 30 and a strip of rows 16 to 31 it is 5 to 9:
  // row 5 reads source row 16, row 9 reads 30. Row 10 reads 33, and the next strip starts there.
  // The products are 64-bit, so large images do not overflow them.
  const std::int64_t firstRow = ceilDiv(y0 * h, H), lastRow = ((y0 + sh) * h - 1) / H;
  const std::int64_t firstColumn = ceilDiv(x0 * w, W), lastColumn = ((x0 + sw) * w - 1) / W;
  for (std::int64_t j = firstRow; j <= lastRow && j < h; ++j) {
    // Subtracting y0 turns the region row into a row of this strip: row 9 in the example above
    // becomes 30 - 16 = 14.
    const std::int64_t sy = j * H / h - y0;
    for (std::int64_t i = firstColumn; i <= lastColumn && i < w; ++i) {
      const std::int64_t sx = i * W / w - x0;
      const unsigned char *from = strip + (sy * sw + sx) * 3;
      unsigned char *to = extendedImage.get() + (j * w + i) * 3;
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
}

void ImaExifSinkCommon::writeItem(ImaRenderedItem &item) {
  // Strips share the handle, the descriptor's data pointers and the extended image, so one strip
  // must be finished before another begins.
  DroskMutexLock hold(&sinkLock);
  const DroskSmartPtr<ImaXyRegion> region = dynamic_cast<ImaInputRgnSinkRenderedItem &>(item).getRegion();
  const ImaRect r = region->getPixelRect();
  // The buffer is always stripHeight rows high, even for a shorter last strip; only r.height rows
  // of it are written below.
  const ImaSimpleDataOrg org(r.width, stripHeight, ImaDataType(ImaDataType::UnsignedChar), input()->numBands(),
                             PixelInterleaved);
  const DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(org, r.x, r.y, r.width, r.height));
  buffer->allocate();
  if (!connectedImageOutput()->fillRWBuffer(buffer, region, 1))
    throw ImaError(130, "ImaExifImageSink -- unable to get pixel data from connection point", kImaExifSinkCommonFile,
                   __LINE__);
  unsigned char *data = static_cast<unsigned char *>(buffer->data());
  // Each strip has its own buffer, so the pointers are set again every time. Samples are
  // interleaved, so band k starts k bytes in and the strides set in runComputeOrder do the rest.
  for (std::int32_t k = 0; k < 3; ++k) descriptor.bands[k].data = data + k;
  short written = 0;
  short done = 0;
  const int status = NIFEXIF_WriteScanLines(&handle, &descriptor, r.height, &written, &done);
  if (status != 0) {
    raiseAsStatus(ImaError(130,
                           "Error writing Exif pixel data, NIFStatus = " + std::to_string(status) + ImaCoreMisc::systemErrorReport(),
                           kImaExifSinkCommonFile, __LINE__));
  }
  if (extendedImage != nullptr) {
    // addDecimated counts from the region's corner: with a region starting at row 50, a strip at
    // row 66 is passed as row 16.
    const ImaRect whole = renderRegion->getPixelRect();
    addDecimated(data, r.x - whole.x, r.y - whole.y, r.width, r.height);
  }
}

// Because of the cap, 999 passed here becomes a real quality of 100 and does not mean "not set".
void ImaExifSinkCommon::setQuality(std::int32_t q) {
  quality = std::min(q, 100);
  setAttributeValue<std::int32_t>(this, "quality", quality);
}
// Like most getters here it reads the attribute and refreshes the cached field with it, so a value
// set by name is seen too.
std::int32_t ImaExifSinkCommon::getQuality() { return quality = getAttributeValue<std::int32_t>(this, "quality"); }

// Changes the attribute alone; the field the write uses follows at the next loadSettings or
// getDctMethod.
void ImaExifSinkCommon::setDctMethod(dctMethod method) { setAttributeValue<dctMethod>(this, "dctMethod", method); }
ImaExifSinkCommon::dctMethod ImaExifSinkCommon::getDctMethod() {
  return dct = getAttributeValue<dctMethod>(this, "dctMethod");
}

void ImaExifSinkCommon::setTableSelection(std::int32_t selection) {
  setAttributeValue<std::int32_t>(this, "tableSelection", selection);
}
std::int32_t ImaExifSinkCommon::getTableSelection() {
  return tableSelection = getAttributeValue<std::int32_t>(this, "tableSelection");
}

// The table must have 64 readable values; they are copied, so the caller keeps its array.
void ImaExifSinkCommon::setQuantTable(unsigned char slot, const unsigned short *table) {
  if (slot >= 4)
    throw ImaError(13, "slot value of " + std::to_string(slot) + " the maximum value is" + "3", kImaExifSinkCommonFile,
                   __LINE__);
  if (table == nullptr) throw ImaError(13, "no table specified", kImaExifSinkCommonFile, __LINE__);
  // Starts from the current attribute so that the other slots keep their tables when the whole set
  // is stored back.
  quantTables = getAttributeValue<ImaQuantTables>(this, "quantTables");
  if (quantTables.size() < 4) quantTables.resize(4);
  quantTables[slot].assign(table, table + 64);
  setAttributeValue<ImaQuantTables>(this, "quantTables", quantTables);
}

// The caller's array needs room for 64 values and is left untouched when the answer is false.
bool ImaExifSinkCommon::getQuantTable(unsigned char slot, unsigned short *out) {
  quantTables = getAttributeValue<ImaQuantTables>(this, "quantTables");
  if (slot >= 4 || slot >= quantTables.size() || quantTables[slot].size() != 64) return false;
  std::copy(quantTables[slot].begin(), quantTables[slot].end(), out);
  return true;
}

void ImaExifSinkCommon::setMetaData(const ExifTagList &list) { setAttributeValue<ExifTagList>(this, "metaData", list); }
ExifTagList ImaExifSinkCommon::getMetaData() { return getAttributeValue<ExifTagList>(this, "metaData"); }

void ImaExifSinkCommon::setThumbnailSize(std::int32_t width, std::int32_t height) {
  setAttributeValue<std::int32_t>(this, "thumbnailWidth", width);
  setAttributeValue<std::int32_t>(this, "thumbnailHeight", height);
}
void ImaExifSinkCommon::getThumbnailSize(std::int32_t &width, std::int32_t &height) {
  width = thumbnailWidth = getAttributeValue<std::int32_t>(this, "thumbnailWidth");
  height = thumbnailHeight = getAttributeValue<std::int32_t>(this, "thumbnailHeight");
}
// A size of 0 by 0 sends runComputeOrder down its no-thumbnail path.
void ImaExifSinkCommon::clearThumbnailSize() { setThumbnailSize(0, 0); }

// The buffer was allocated for the old size, so it must not survive a change; the next run
// allocates one that fits.
void ImaExifSinkCommon::setExtendedImageSize(std::int32_t width, std::int32_t height) {
  setAttributeValue<std::int32_t>(this, "extendedImageWidth", width);
  setAttributeValue<std::int32_t>(this, "extendedImageHeight", height);
  extendedImage.reset();
}
void ImaExifSinkCommon::getExtendedImageSize(std::int32_t &width, std::int32_t &height) {
  width = extendedImageWidth = getAttributeValue<std::int32_t>(this, "extendedImageWidth");
  height = extendedImageHeight = getAttributeValue<std::int32_t>(this, "extendedImageHeight");
}
// With size 0 by 0 the next run allocates no buffer, so strips are not sampled and no extended
// image is written.
void ImaExifSinkCommon::clearExtendedImageSize() { setExtendedImageSize(0, 0); }

void ImaExifSinkCommon::setExifVersion(exifVersion value) {
  setAttributeValue<exifVersion>(this, "ExifVersion", value);
}
ImaExifSinkCommon::exifVersion ImaExifSinkCommon::getExifVersion() {
  return version = getAttributeValue<exifVersion>(this, "ExifVersion");
}

// The flag comes from persistSinkMetadata, so before the first write there are no items, and
// afterwards the answer reflects the input of the latest write.
ZnSmartPtr<PmtMetadata> ImaExifSinkCommon::getOwnMetadata(const ptstring<char> &key, std::int32_t) {
  if (!inputIsAdobeSRGB) return ZnSmartPtr<PmtMetadata>();
  // A toolkit error while an item is made ends as "no item", the same answer an unknown key gets.
  try {
    if (key == "ImageContainer.Gamma") return imaNewMetadataItem<float>(ownTree, key, 2.2f);
    // Exif stores its version as four ASCII digits without a terminator; these stand for 2.21.
    if (key == "ImageContainer.ExifVersion")
      return imaNewMetadataItem<std::vector<std::uint8_t>>(ownTree, key, {'0', '2', '2', '1'});
    if (key == "ImageContainer.WhitePoint") return imaNewMetadataItem<std::vector<float>>(ownTree, key, {0.313f, 0.329f});
    // Chromaticity x and y in pairs, for red, green and blue in that order.
    if (key == "ImageContainer.PrimaryChromaticities")
      return imaNewMetadataItem<std::vector<float>>(ownTree, key, {0.64f, 0.33f, 0.21f, 0.71f, 0.15f, 0.06f});
    if (key == "ImageContainer.YCbCrCoefficients")
      return imaNewMetadataItem<std::vector<float>>(ownTree, key, {0.299f, 0.587f, 0.114f});
    // Exif's value for "uncalibrated": the tag has no code of its own for Adobe RGB, which is
    // recognised by the interoperability index "R03" instead.
    if (key == "ImageContainer.ColorSpaceInformation") return imaNewMetadataItem<std::uint16_t>(ownTree, key, 65535);
    if (key == "ImageContainer.Interoperability.Index") return imaNewMetadataItem<std::string>(ownTree, key, "R03");
  } catch (const PmtError &) {
  }
  return ZnSmartPtr<PmtMetadata>();
}
