/*
 * Writes a grey or colour 8-bit image as a bitmap by supplying the format-specific steps of
 * ImaRawImageSink. Setup checks the input's precision, colour space and resolution unit, and
 * reports a problem through the status. prepareFileInfo then builds the header for the region, and
 * the writing steps depend on it for the row size, the pixel offset and the height. Failures while
 * writing are thrown as ImaError.
 */
#include "ImaBMPImageSink.h"

#include "ImaColorSpace.h"
#include "ImaRectBuffer.h"
#include "ImaError.h"
#include "ImaGenericColorSpace.h"
#include "ImaImageInputCP.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"
#include "ImaValue.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_bmp_image_sink {

const char *const kImaBMPImageSinkFile = "ImaBMPImageSink";

DroskSmartPtr<ImaTransform> makeSink() {
  return DroskSmartPtr<ImaTransform>(new ImaBMPImageSink(DroskSmartPtr<ImaTransform>(), std::string()));
}

const ImaTransformFactoryEntry ImaBMPImageSinkRegistryEntry("ImaBMPImageSink", "BMPSink", 1, 3, makeSink);

// A unit that makes ImaValue throw a DroskError counts as no length, so setup reports it in the
// status like any other unsuitable unit.
bool isLength(std::uint32_t unit) {
  try {
    return ImaValue(1, static_cast<std::int32_t>(unit)).isCompatible(ImaValue(1, IMA_UNIT_METER));
  } catch (const DroskError &) {
    return false;
  }
}

bool greyOrColour(const ImaColorSpace &space) {
  const bool generic = dynamic_cast<const ImaGenericColorSpace *>(&space) != nullptr;
  return space.getName() == "Lum" || space.isRGBLike() ||
         (generic && (space.getNumBands() == 1 || space.getNumBands() == 3));
}

}  // namespace ima_bmp_image_sink

using ima_bmp_image_sink::kImaBMPImageSinkFile;

ImaBMPImageSink::ImaBMPImageSink(const DroskSmartPtr<ImaTransform> &input, const std::string &fileName)
    : ImaRawImageSink(input, fileName) {
  declareResolution();
}

ImaBMPImageSink::ImaBMPImageSink(const DroskSmartPtr<ImaTransform> &input, const std::u16string &fileName)
    : ImaRawImageSink(input, fileName) {
  declareResolution();
}

// The copied header brings its fields, flags and palette but no organisations; prepareFileInfo
// builds those when the copy is used.
ImaBMPImageSink::ImaBMPImageSink(const ImaBMPImageSink &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaRawImageSink(other), header(other.header) {}

ImaBMPImageSink::~ImaBMPImageSink() = default;

void ImaBMPImageSink::declareResolution() {
  declareAttribute<float>("Xresolution", 72.0f, this);
  declareAttribute<float>("Yresolution", 72.0f, this);
  declareAttribute<std::uint32_t>("resolutionUnit", IMA_UNIT_INCH, this);
}

DroskSmartPtr<ImaTransform> ImaBMPImageSink::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaBMPImageSink(*this));
}

// The base class is set up first, and the checks below run only if that went well and an input is
// connected. Each check that fails sets status 600.
void ImaBMPImageSink::setupTransform() {
  ImaRawImageSink::setupTransform();
  if (!hasGoodStatus() || connectedImageOutput() == nullptr) return;
  if (input()->commonPrecision() != ImaDataType(ImaDataType::UnsignedChar)) {
    setStatus(ImaError(600, "Only 8 bit data in one band or three bands is supported", kImaBMPImageSinkFile, __LINE__));
    return;
  }
  const ConstDroskSmartPtr<ImaColorSpace> colors = input()->getColorSpace();
  if (colors.isNull() || !ima_bmp_image_sink::greyOrColour(*colors)) {
    setStatus(ImaError(600, "Only Lum and RGB bmp images (and 1 or 3 band Generic images) are supported",
                       kImaBMPImageSinkFile, __LINE__));
    return;
  }
  if (!ima_bmp_image_sink::isLength(getAttributeValue<std::uint32_t>(this, "resolutionUnit")))
    setStatus(
        ImaError(600, "The resolutionUnit must be compatible with IMA_UNIT_METER", kImaBMPImageSinkFile, __LINE__));
}

void ImaBMPImageSink::prepareFileInfo(const DroskSmartPtr<ImaXyRegion> &region, ImaImageOutputCP *input) {
  // Comes first because it puts a default resolution into the header, which setResolution below
  // then replaces.
  header.setFromInput(*input, region);
  float x = getAttributeValue<float>(this, "Xresolution");
  float y = getAttributeValue<float>(this, "Yresolution");
  // A resolution of 0 takes the value of the other axis: 0 and 300 become 300 and 300. If both are
  // 0, both stay 0.
  if (x == 0) x = y;
  if (y == 0) y = x;
  header.setResolution(getAttributeValue<std::uint32_t>(this, "resolutionUnit"), x, y);
  // Needs the finished header: fileInfo and bfOffBits both come from setFromInput.
  setInfo(header.fileInfo, static_cast<std::int32_t>(header.bfOffBits), ImaHardwareDesc::intel());
}

void ImaBMPImageSink::writeHeader(drosk_platform::File *stream) {
  if (stream == nullptr) throw ImaError(130, "ImaBMPImageSink has no output stream", kImaBMPImageSinkFile, __LINE__);
  header.write(*stream);
}

DroskSmartPtr<ImaRectBuffer> ImaBMPImageSink::makeStripBuffer(const ImaRect &) {
  // Whole padded rows, the last one too, zeroed: pad bytes reach the file
  // as zeros whatever the input fills.
  const std::size_t bytes = static_cast<std::size_t>(tileOrg->height) * static_cast<std::size_t>(header.rowSize());
  return DroskSmartPtr<ImaRectBuffer>(new ImaRectBuffer(*tileOrg, 0, 0, -1, -1, new std::uint8_t[bytes](), true));
}

// Writes the strip's rows from top to bottom in memory, each to its mirrored place in the file, so
// a seek is needed before each row.
void ImaBMPImageSink::writeStrip(ImaRectBuffer &buffer, drosk_platform::File &stream) {
  const ImaRect r = buffer.getRect();
  const std::int64_t rowSize = header.rowSize();
  const std::uint8_t *data = buffer.data();
  const auto *org = dynamic_cast<const ImaSimpleDataOrg *>(buffer.getDataOrg().get());
  for (std::int32_t i = r.y; i < r.y + r.height; ++i) {
    // The top row is stored last. In an image of 100 rows, row 0 goes 99 rows past bfOffBits and
    // row 99 goes exactly to bfOffBits.
    if (!stream.seek(header.bfOffBits + (static_cast<std::int64_t>(header.biHeight) - i - 1) * rowSize, 0))
      throw ImaError(130, "Unable to seek to line, " + std::to_string(i), kImaBMPImageSinkFile, __LINE__);
    // Rows in the buffer count from the top of the strip, hence i - r.y, while the file position
    // above uses the row number i in the whole image.
    const std::uint8_t *row = data + static_cast<std::int64_t>(i - r.y) * org->lineStride;
    // Writes the padding along with the pixels, so a buffer row has to hold at least rowSize
    // bytes, as the ones from makeStripBuffer do.
    if (stream.write(row, static_cast<std::size_t>(rowSize)) != static_cast<std::size_t>(rowSize))
      throw ImaError(130, "Unable to write scan line, " + std::to_string(i), kImaBMPImageSinkFile, __LINE__);
  }
}
