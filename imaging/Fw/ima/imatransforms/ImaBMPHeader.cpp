/*
 * Moves the fields of a bitmap header between a file and memory, and derives from them the layouts
 * that the sink and the source work with. Both constructors bind a list of binary items to the
 * fields, and read and write go through that list. When reading, the fields are checked, an 8-bit
 * palette is loaded, and only then are the organisations built, because they depend on the size
 * and on the flags paletteImage and grey. When writing, setFromInput has to come before write,
 * since it fills the fields, the flags and the organisations.
 */
#include "ImaBMPHeader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ImaBinItem.h"
#include "ImaColorSpaceFamily.h"
#include "ImaError.h"
#include "ImaGenericColorSpace.h"
#include "ImaImageOutputCP.h"
#include "ImaUnits.h"
#include "ImaValue.h"
#include "ImaXyRegion.h"
#include "imaDeclaredImageSize.h"

namespace ima_bmp_header {

const char *const kImaBMPHeaderFile = "ImaBMPHeader";
// 19778 is 0x4D42; stored low byte first, it puts 0x42 and 0x4D, the letters B and M, at the start
// of the file.
constexpr std::uint16_t kSignature = 19778;
// Offset of the information header. Adding its own size gives the place of the palette: 14 + 40 =
// 54.
constexpr std::int64_t kInfoStart = 14;

[[noreturn]] void refuse(const std::string &text, std::int32_t line) {
  throw ImaError(130, text, kImaBMPHeaderFile, line);
}

// A generic space says nothing of colour, so its band count decides: one band is taken as grey
// here, three bands as colour in isColourSpace.
bool isGreySpace(const ImaColorSpace &space) {
  return space.getName() == "Lum" ||
         (dynamic_cast<const ImaGenericColorSpace *>(&space) != nullptr && space.getNumBands() == 1);
}

bool isColourSpace(const ImaColorSpace &space) {
  return space.isRGBLike() ||
         (dynamic_cast<const ImaGenericColorSpace *>(&space) != nullptr && space.getNumBands() == 3);
}

}  // namespace ima_bmp_header

using ima_bmp_header::kImaBMPHeaderFile;
using ima_bmp_header::refuse;

// Reads the two bytes at offset 0 through a temporary item. A stream too short to hold them gives
// false, not an error. The stream's position is moved.
bool isBMPStream(drosk_platform::File &stream) {
  std::uint16_t type = 0;
  ImaBinItem item(&type, 0, ImaHardwareDesc::intel(), ImaHardwareDesc::native());
  return item.read(stream, 0) && type == ima_bmp_header::kSignature;
}

ImaBMPHeader::ImaBMPHeader() { makeItems(); }

ImaBMPHeader::ImaBMPHeader(const ImaBMPHeader &other)
    : bfType(other.bfType),
      bfSize(other.bfSize),
      bfOffBits(other.bfOffBits),
      biSize(other.biSize),
      biWidth(other.biWidth),
      biHeight(other.biHeight),
      biPlanes(other.biPlanes),
      biBitCount(other.biBitCount),
      biCompression(other.biCompression),
      biSizeImage(other.biSizeImage),
      biXPelsPerMeter(other.biXPelsPerMeter),
      biYPelsPerMeter(other.biYPelsPerMeter),
      biClrUsed(other.biClrUsed),
      biClrImportant(other.biClrImportant),
      palette(other.palette),
      paletteImage(other.paletteImage),
      grey(other.grey) {
  // The items hold pointers to the fields of the object they were made for, so the list is built
  // anew for this object; copied items would read into and write from the other header.
  makeItems();
}

// Binds each field to its byte offset, little-endian in the file and native in memory. Bytes 6 to
// 9 have no item, so read ignores them and write seeks past them.
void ImaBMPHeader::makeItems() {
  const ImaHardwareDesc file = ImaHardwareDesc::intel();
  const ImaHardwareDesc native = ImaHardwareDesc::native();
  const auto add16 = [&](std::uint16_t *value, std::int32_t offset) {
    items.emplace_back(new ImaBinItem(value, offset, file, native));
  };
  const auto add32 = [&](std::uint32_t *value, std::int32_t offset) {
    items.emplace_back(new ImaBinItem(value, offset, file, native));
  };
  add16(&bfType, 0);
  add32(&bfSize, 2);
  add32(&bfOffBits, 10);
  add32(&biSize, 14);
  add32(&biWidth, 18);
  add32(&biHeight, 22);
  add16(&biPlanes, 26);
  add16(&biBitCount, 28);
  add32(&biCompression, 30);
  add32(&biSizeImage, 34);
  add32(&biXPelsPerMeter, 38);
  add32(&biYPelsPerMeter, 42);
  add32(&biClrUsed, 46);
  add32(&biClrImportant, 50);
}

// Resets fields, flags and palette, but not the organisations. The items keep pointing at the same
// fields, so read can be called again afterwards.
void ImaBMPHeader::clear() {
  bfType = biPlanes = biBitCount = 0;
  bfSize = bfOffBits = biSize = biWidth = biHeight = biCompression = biSizeImage = 0;
  biXPelsPerMeter = biYPelsPerMeter = biClrUsed = biClrImportant = 0;
  palette.clear();
  paletteImage = grey = false;
}

std::int64_t ImaBMPHeader::rowBytes() const {
  return static_cast<std::int64_t>(biWidth) * (biBitCount == 24 ? 3 : 1);
}

// Rounds up to a multiple of four: 5 pixels at 24 bits take 15 bytes, and (15 + 3) / 4 * 4 = 16. A
// row of 16 bytes stays 16.
std::int64_t ImaBMPHeader::rowSize() const { return (rowBytes() + 3) / 4 * 4; }

ConstDroskSmartPtr<ImaSimpleDataOrg> ImaBMPHeader::makeDataOrg(std::int32_t width, std::int32_t height,
                                                               bool oneBand) const {
  // Each line holds its own bands: a palette image's three-band tiles need
  // three bytes a pixel, whatever the file's index rows take.
  const std::int64_t line = (static_cast<std::int64_t>(width) * (oneBand ? 1 : 3) + 3) / 4 * 4;
  // Band 0 is red, but the file stores blue first, so red is found at byte 2 of a pixel and blue
  // at byte 0.
  const std::vector<std::int32_t> offsets = oneBand ? std::vector<std::int32_t>{0} : std::vector<std::int32_t>{2, 1, 0};
  return ConstDroskSmartPtr<ImaSimpleDataOrg>(new ImaSimpleDataOrg(
      width, height, ImaDataType(ImaDataType::UnsignedChar), offsets, oneBand ? 1 : 3, static_cast<std::int32_t>(line)));
}

ConstDroskSmartPtr<ImaColorSpace> ImaBMPHeader::makeColorSpace(bool oneBand) {
  if (oneBand) return ConstDroskSmartPtr<ImaColorSpace>(new ImaLumColorSpace(0, 255));
  return ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 255));
}

void ImaBMPHeader::buildOrganisations() {
  // Sizes in 64 bits: a header may claim anything.
  const std::int64_t width = biWidth;
  const std::int64_t height = biHeight;
  // Counts three bytes a pixel even for 8-bit files, because a colour palette image is expanded to
  // three bands in its tiles.
  const std::int64_t widest = (width * 3 + 3) / 4 * 4;
  if (widest * height > std::numeric_limits<std::int32_t>::max()) refuse("Bmp image is too large", __LINE__);
  const std::int32_t w = static_cast<std::int32_t>(width);
  const std::int32_t h = static_cast<std::int32_t>(height);
  // Enough rows for more than 10000 pixels, and at least one: a width of 640 gives 15 + 1 = 16
  // rows, a width of 20000 gives 1. The division needs a width other than 0, which both callers
  // check first.
  const std::int32_t lines = 10000 / w + 1;
  // Tiles and file differ only for a colour palette image, where the file has one band of indices
  // and the tiles have three bands of colour. Grey images have one band in both, 24-bit images
  // three.
  tileOrg = makeDataOrg(w, lines, grey);
  tileInfo = DroskSmartPtr<ImaBufferInfo>(new ImaBufferInfo(makeColorSpace(grey), tileOrg));
  fileOrg = makeDataOrg(w, h, paletteImage);
  fileInfo = DroskSmartPtr<ImaBufferInfo>(new ImaBufferInfo(makeColorSpace(paletteImage), fileOrg));
}

void ImaBMPHeader::readPalette(drosk_platform::File &stream) {
  // The palette follows the information header; biClrUsed entries, or all
  // 256 when it says 0. Entries a short palette lacks are black.
  const std::uint32_t entries = biClrUsed == 0 ? 256 : biClrUsed;
  if (entries > 256) refuse("Bmp palette has more than 256 colors", __LINE__);
  palette.assign(1024, 0);
  if (!stream.seek(ima_bmp_header::kInfoStart + biSize, 0)) refuse("Unable to seek to color pallete, in header.", __LINE__);
  if (stream.read(palette.data(), entries * 4) != entries * 4) refuse("unable to read pallete from header", __LINE__);
  // Stays true for a grey palette too, as it describes the one-byte rows of the file; grey alone
  // tells whether the indices need looking up.
  paletteImage = true;
  // Index values are grey values only when entry i is grey level i.
  grey = true;
  for (std::uint32_t i = 0; i < 256 && grey; ++i)
    grey = palette[4 * i] == i && palette[4 * i + 1] == i && palette[4 * i + 2] == i;
  // With an identity palette the index already is the grey value, so the source copies the rows
  // and needs no table.
  if (grey) palette.clear();
}

void ImaBMPHeader::read(drosk_platform::File &stream) {
  if (!readHeaderItems(items, stream, 0)) refuse("File is not a valid bmp image", __LINE__);
  if (bfType != ima_bmp_header::kSignature) refuse("File is not a valid bmp image", __LINE__);
  if (biSize != 40) refuse("File is not a Windows 3.x bmp image", __LINE__);
  if (biPlanes != 1) refuse("Image file has more than one color plane", __LINE__);
  if (biCompression != 0) refuse("Compressed bmp files are not supported", __LINE__);
  if (biWidth == 0 || biHeight == 0) refuse("Bmp image has no pixels", __LINE__);
  // A top-down file stores a negative height, which shows up in the unsigned field as a large
  // number: -10 reads as 4294967286.
  if (biWidth > 0x7FFFFFFFu || biHeight > 0x7FFFFFFFu)
    refuse("Top-down or oversized bmp images are not supported", __LINE__);
  if (biBitCount == 8) {
    readPalette(stream);
  } else if (biBitCount == 24) {
    paletteImage = grey = false;
    palette.clear();
  } else {
    refuse("Only 8 and 24 bit bmp images are supported", __LINE__);
  }
  // Has to follow the choice of bit depth above, which sets paletteImage and grey.
  buildOrganisations();
  // The rows are stored uncoded after bfOffBits: a header that claims more
  // than the file holds is refused before any size is answered.
  const std::int64_t fileBytes = stream.size();
  // When bfOffBits lies beyond the end of the file, the bytes available count as 0 and not as a
  // negative number.
  const std::string problem = imaDeclaredImageSizeProblem(
      biWidth, biHeight, biBitCount, std::max<std::int64_t>(fileBytes - std::int64_t{bfOffBits}, 0), 1);
  if (!problem.empty()) refuse("Bmp image size refused. " + problem, __LINE__);
}

// Fills the header from the input's layout, colour space and the region's pixel size. Bit depth
// and width must be set before the file size is worked out, because rowSize uses both.
void ImaBMPHeader::setFromInput(ImaImageOutputCP &input, const DroskSmartPtr<ImaXyRegion> &region) {
  bfType = ima_bmp_header::kSignature;
  biSize = 40;
  const ConstDroskSmartPtr<ImaDataOrg> org = input.getDataOrg(region);
  const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(org.get());
  const ImaDataType byte(ImaDataType::UnsignedChar);
  if (simple == nullptr || !(simple->elementType() == byte || (simple->elementType().getSize() == 1 &&
                                                               simple->elementType().name() == byte.name())))
    refuse("Only 8 bit data in one band or three bands is supported", __LINE__);
  const ConstDroskSmartPtr<ImaColorSpace> colors = input.getColorSpace();
  if (!colors.isNull() && ima_bmp_header::isGreySpace(*colors)) {
    paletteImage = grey = true;
    biBitCount = 8;
    // 54 header bytes plus a palette of 256 entries of 4 bytes: 54 + 1024 = 1078. Colour images
    // have no palette, so their pixels start at 54.
    bfOffBits = 1078;
  } else if (!colors.isNull() && ima_bmp_header::isColourSpace(*colors)) {
    paletteImage = grey = false;
    biBitCount = 24;
    bfOffBits = 54;
  } else {
    refuse("Only Lum and RGB bmp images (and 1 or 3 band Generic images) are supported", __LINE__);
  }
  const ImaRect r = region->getPixelRect();
  biPlanes = 1;
  biWidth = static_cast<std::uint32_t>(r.width);
  biHeight = static_cast<std::uint32_t>(r.height);
  if (biWidth == 0 || biHeight == 0) refuse("Bmp image has no pixels", __LINE__);
  // A colour image of 10 by 10 pixels has rows of 32 bytes, which makes 54 + 10 * 32 = 374. The
  // sum is taken in 64 bits so that it can be compared with the 32-bit limit before it is
  // narrowed.
  const std::int64_t size = bfOffBits + static_cast<std::int64_t>(biHeight) * rowSize();
  if (size > std::numeric_limits<std::int32_t>::max()) refuse("Bmp image is too large", __LINE__);
  bfSize = static_cast<std::uint32_t>(size);
  // A default that holds until setResolution replaces it, so setResolution must be called after
  // this method.
  biXPelsPerMeter = biYPelsPerMeter = 182880;
  buildOrganisations();
}

void ImaBMPHeader::setResolution(std::uint32_t unit, double x, double y) {
  const ImaValue one(1, static_cast<std::int32_t>(unit));
  if (!one.isCompatible(ImaValue(1, IMA_UNIT_METER))) {
    biXPelsPerMeter = biYPelsPerMeter = 0;
    return;
  }
  const double metres = ImaValue::convertNumber(1, static_cast<std::int32_t>(unit), IMA_UNIT_METER);
  // Dividing by the length of the unit in metres gives pixels per metre, rounded to the nearest
  // whole number: 72 per inch is 72 / 0.0254 = 2834.6, stored as 2835.
  biXPelsPerMeter = static_cast<std::uint32_t>(std::floor(x / metres + 0.5));
  biYPelsPerMeter = static_cast<std::uint32_t>(std::floor(y / metres + 0.5));
}

// Writes the fields and then, for grey, an identity palette at offset 54 whose fourth bytes stay
// 0. It is the same palette that readPalette recognises as grey. A biClrUsed of 0 is read back as
// 256 entries.
void ImaBMPHeader::write(drosk_platform::File &stream) {
  if (!writeHeaderItems(items, stream, 0)) refuse("Unable to write bmp header", __LINE__);
  if (!grey) return;
  std::vector<std::uint8_t> greys(1024, 0);
  for (std::uint32_t i = 0; i < 256; ++i)
    greys[4 * i] = greys[4 * i + 1] = greys[4 * i + 2] = static_cast<std::uint8_t>(i);
  if (!stream.seek(54, 0)) refuse("Unable to seek to color palette in file", __LINE__);
  if (stream.write(greys.data(), greys.size()) != greys.size()) refuse("Unable to write color palette", __LINE__);
}
