/*
 * Decodes JPEG rows from the top down for the kernels that supply the input. A derived openDecoder
 * creates the decoder and calls readHeader, which lists the sizes; outputInfo then describes the
 * current size in strips, and genRect checks a request against that description before it decodes.
 * nextRow, started and headerRead tell where the decoder stands, and they decide whether a request
 * restarts it, starts it or reads on. Nothing here takes a lock, so a derived genRect has to
 * serialise requests itself.
 */
#include "ImaJpegImageSourceOpImpl.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "DroskEnv.h"
#include "Ima2DImage.h"
#include "ImaBaseLayerSettings.h"
#include "ImaColorSpaceFamily.h"
#include "ImaError.h"
#include "ImaSimpleDataOrg.h"
#include "ImaTile.h"

namespace ima_jpeg_image_source_op_impl {

const char *const kImaJpegImageSourceOpImplFile = "ImaJpegImageSourceOp";

const ImaSimpleDataOrg *simpleOf(const ImaDataOrg *org) { return dynamic_cast<const ImaSimpleDataOrg *>(org); }

// The caller owns the returned space. YCCK shares the CMYK space, bands matters to JpegOther
// alone, and the null for an unlisted code becomes ImaError 133 in makeColorSpace.
ImaColorSpace *colorSpaceOf(JpegColorSpace code, std::int32_t bands) {
  switch (code) {
    case JpegRGB:
      return new ImaRGBColorSpace(0, 255);
    case JpegYCbCr:
      return new ImaYCbCrColorSpace(0, 255);
    case JpegYCC:
      return new ImaRVDYCCColorSpace(0, 255);
    case JpegRGBA:
    case JpegRGBA2:
      return new ImaRGBAColorSpace(0, 255);
    case JpegYCbCrA:
    case JpegYCbCrALegacy:
      return new ImaYCbCrAColorSpace(0, 255);
    case JpegYCCA:
      return new ImaRVDYCCAColorSpace(0, 255);
    case JpegYCCK:
    case JpegCMYK:
      return new ImaCMYKColorSpace(0, 255);
    case JpegGrayscale:
      return new ImaLumColorSpace(0, 255);
    case JpegOther:
      return new ImaGenericColorSpace(bands, 0, 255);
    default:
      return nullptr;
  }
}

}  // namespace ima_jpeg_image_source_op_impl

using ima_jpeg_image_source_op_impl::kImaJpegImageSourceOpImplFile;

// The decoder, started, headerRead and nextRow keep their initial values, so a copy cannot decode
// until a derived class opens its input.
ImaJpegImageSourceOpImpl::ImaJpegImageSourceOpImpl(const ImaJpegImageSourceOpImpl &other)
    : ImaJpegImageSourceOpBase(other), outputColorSpace(other.outputColorSpace), bands(other.bands),
      colorSpaceRequested(other.colorSpaceRequested), requestedColorSpace(other.requestedColorSpace),
      width(other.width), height(other.height), components(other.components) {}

ImaJpegImageSourceOpImpl::~ImaJpegImageSourceOpImpl() {
  if (started && decoder != nullptr) decoder->stopDecompress();
}

void ImaJpegImageSourceOpImpl::setStatus(const DroskError &error) {
  status = error;
  ok = false;
}

bool ImaJpegImageSourceOpImpl::readHeader() {
  if (!DroskEnv::optimization()) decoder->disableMMX();
  const JpegStatus read = decoder->getImageInfo(&width, &height, &components, false);
  if (read != JpegOk) {
    setStatus(ImaError(130, "Error Reading Jpeg Header, Jpeg Status = " + std::to_string(read),
                       kImaJpegImageSourceOpImplFile, __LINE__));
    return false;
  }
  headerRead = true;
  collectResolutions();
  if (!resolutions.empty()) selectResolution(resolutions.front().first, resolutions.front().second);
  return true;
}

void ImaJpegImageSourceOpImpl::collectResolutions() {
  resolutions.clear();
  for (std::int32_t factor = JpegScaleFull; factor <= JpegScaleEighth; ++factor) {
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    // Stopping at the first refused factor, not skipping it, keeps list positions in step with the
    // factors; startDecoding turns the current level into a scale factor directly.
    if (decoder == nullptr || decoder->getJpegScaleSize(static_cast<JpegScaleFactor>(factor), &w, &h) != JpegOk)
      break;
    resolutions.emplace_back(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
  }
}

bool ImaJpegImageSourceOpImpl::makeColorSpace() {
  const std::uint16_t precision = decoder->outputPrecision();
  if (precision > 8) {
    setStatus(ImaError(135, "Can only support 8 bit data", kImaJpegImageSourceOpImplFile, __LINE__));
    return false;
  }
  if (precision != 8) {
    setStatus(
        ImaError(135, "Invalid Precision -> " + std::to_string(precision), kImaJpegImageSourceOpImplFile, __LINE__));
    return false;
  }
  // Once decoding has begun (or until the header is read again after a
  // restart) the decoder's output stays what was chosen before.
  const bool chosen = !headerRead || started || chooseOutput();
  ImaColorSpace *space =
      chosen ? ima_jpeg_image_source_op_impl::colorSpaceOf(outputColorSpace, bands) : nullptr;
  if (space == nullptr) {
    setStatus(ImaError(133, "Invalid ColorSpace detected in Jpeg file", kImaJpegImageSourceOpImplFile, __LINE__));
    return false;
  }
  colorSpace = ConstDroskSmartPtr<ImaColorSpace>(space);
  return true;
}

bool ImaJpegImageSourceOpImpl::chooseOutput() {
  // The request goes in before the space and band count are read back, so that both describe the
  // output after the request.
  if (colorSpaceRequested && decoder->setOutputColorSpace(requestedColorSpace) != JpegOk) return false;
  outputColorSpace = decoder->getOutputColorSpace();
  bands = decoder->outputComps();
  return true;
}

bool ImaJpegImageSourceOpImpl::outputInfo(ImaOutputInfo &info, int) {
  // The order matters: makeColorSpace uses the decoder without a check, and a failure inside it
  // sets the status that is passed on.
  if (!ok || decoder == nullptr || !makeColorSpace()) {
    info.setError(status);
    return false;
  }
  std::int32_t w = 0;
  std::int32_t h = 0;
  getCurrentResolution(w, h);
  // A strip is as high as the least tile height; acceptsBuffer and passOver read that height back
  // from the description as their step.
  info.dataOrg = ConstDroskSmartPtr<ImaDataOrg>(new ImaSimpleDataOrg(
      w, ImaBaseLayerSettings::get().minTileHeight, ImaDataType(ImaDataType::UnsignedChar), bands,
      PixelInterleaved));
  info.setSize(w, h);
  ok = true;
  return true;
}

ConstDroskSmartPtr<ImaColorSpace> ImaJpegImageSourceOpImpl::getColorSpace() { return colorSpace; }

bool ImaJpegImageSourceOpImpl::acceptsDataOrg(const ImaDataOrg &org, int n) {
  using ima_jpeg_image_source_op_impl::simpleOf;
  const ImaSimpleDataOrg *simple = simpleOf(&org);
  if (simple == nullptr || simple->elementType() != ImaDataType(ImaDataType::UnsignedChar) || !simple->isSimple(0x40 | 0x01 | 0x02))
    return false;
  if (bands > 1 && simple->bandStep() != 1) return false;
  if (!prepare(n)) return false;
  const ImaSimpleDataOrg *described = simpleOf(description.dataOrg.get());
  if (described == nullptr || simple->numBands != described->numBands || simple->layout != described->layout)
    return false;
  std::int32_t w = 0;
  std::int32_t h = 0;
  getCurrentResolution(w, h);
  // The width must match exactly, since decodeRows passes the decoder no width and whole rows are
  // written; extra height does no harm.
  return (simple->width == described->width && simple->height >= described->height) ||
         (simple->width == w && simple->height >= h);
}

// Two shapes pass: the whole current size, or a strip that starts at x 0 on a multiple of the
// strip height. With strips of 64 rows, y 128 passes and y 100 does not (100 % 64 = 36). The
// organisation must be w wide even for a narrower rectangle, so that a whole row fits.
bool ImaJpegImageSourceOpImpl::acceptsBuffer(const ImaRectBuffer &buffer, int n) {
  if (buffer.getDataOrg().isNull() || !acceptsDataOrg(*buffer.getDataOrg(), n)) return false;
  const ImaDataOrg &org = *buffer.getDataOrg();
  const ImaRect &r = buffer.getRect();
  std::int32_t w = 0;
  std::int32_t h = 0;
  getCurrentResolution(w, h);
  if (r.width == w && r.height == h && org.width == w && org.height >= h) return true;
  // A strip of the kernel's own organisation, or a part of one from its top.
  const std::int32_t strip = description.dataOrg.isNull() ? 0 : description.dataOrg->height;
  return strip > 0 && r.x == 0 && r.y % strip == 0 && r.height <= strip && r.width <= w && org.width == w &&
         org.height >= strip;
}

// Leaves started false, so that genRect goes on to startDecoding, which reads the header again.
// The input is rewound last, once the decoder has been stopped and reset.
void ImaJpegImageSourceOpImpl::restart() {
  if (started) {
    decoder->stopDecompress();
    decoder->resetDecompress();
    started = false;
  }
  headerRead = false;
  nextRow = 0;
  if (!rewindInput()) throw ImaError(130, "Could not rewind the Jpeg input", kImaJpegImageSourceOpImplFile, __LINE__);
}

// The steps run in the order header, scale, output space, start. makeColorSpace stops choosing an
// output once started is set, so bands and outputColorSpace must be settled before
// startDecompress.
void ImaJpegImageSourceOpImpl::startDecoding() {
  const std::int32_t level = currentResolution;
  const auto factor = static_cast<JpegScaleFactor>(level >= 1 && level <= 3 ? level : 0);
  const JpegStatus read = decoder->getImageInfo(&width, &height, &components, false);
  if (read != JpegOk)
    throw ImaError(130, "Error Reading Jpeg Header, Jpeg Status = " + std::to_string(read),
                   kImaJpegImageSourceOpImplFile, __LINE__);
  headerRead = true;
  decoder->setScaling(factor);
  if (!chooseOutput())
    throw ImaError(133, "Invalid ColorSpace detected in Jpeg file", kImaJpegImageSourceOpImplFile, __LINE__);
  const JpegStatus start = decoder->startDecompress();
  if (start != JpegOk)
    throw ImaError(130, "Error starting Jpeg decoding, Jpeg Status = " + std::to_string(start),
                   kImaJpegImageSourceOpImplFile, __LINE__);
  started = true;
}

// nextRow comes from the decoder's own report, and the loops in passOver advance through it alone.
void ImaJpegImageSourceOpImpl::decodeRows(std::uint8_t *rows, std::int32_t count, std::int32_t stride) {
  std::uint32_t read = 0;
  std::uint32_t next = 0;
  if (decoder->readScanLines(rows, static_cast<std::uint32_t>(count), stride, &read, &next) != JpegOk)
    throw ImaError(130, "\nError reading Jpeg scanlines in ImaJpegImageSourceOp::genRect().",
                   kImaJpegImageSourceOpImplFile, __LINE__);
  nextRow = static_cast<std::int32_t>(next);
}

// Works strip by strip. With strips of 64, nextRow 0 and end 128, the tiles in rows 0 and 1 are
// tried in turn; with nextRow 10, rows 10 to 63 go to scratch, because a tile can be filled only
// from its first row.
void ImaJpegImageSourceOpImpl::passOver(std::int32_t end, std::int32_t stride) {
  std::int32_t w = 0;
  std::int32_t h = 0;
  getCurrentResolution(w, h);
  Ima2DImage *image = imageGetter == nullptr ? nullptr : imageGetter->get2DImage(w, h);
  const std::int32_t strip = description.dataOrg.isNull() ? 0 : description.dataOrg->height;
  std::vector<std::uint8_t> scratch;
  while (nextRow < end) {
    // The rest of the strip holding the next row, or up to the request.
    const std::int32_t stripEnd = strip > 0 ? (nextRow / strip + 1) * strip : end;
    const std::int32_t upTo = std::min(stripEnd, end);
    if (image != nullptr && strip > 0 && nextRow % strip == 0 && upTo == stripEnd) {
      const DroskSmartPtr<ImaTile> tile = image->findTile(0, nextRow / strip);
      // A computed tile must not be overwritten, and a tile that begins elsewhere would receive
      // the wrong rows.
      if (!tile.isNull() && !tile->testFlags(ImaRenderedItem::computed) && tile->getRect().y == nextRow) {
        const auto *org = ima_jpeg_image_source_op_impl::simpleOf(tile->getDataOrg().get());
        // The height limit keeps the decoder from running past the strip into rows that may belong
        // to the request; those could not be read again without a restart.
        if (org != nullptr && tile->data() != nullptr && tile->getRect().height <= upTo - nextRow) {
          decodeRows(tile->data(), tile->getRect().height, org->lineStride);
          tile->setValid(true);
          continue;
        }
      }
    }
    if (scratch.empty()) scratch.assign(static_cast<std::size_t>(std::max(stride, 1)), 0);
    while (nextRow < upTo) decodeRows(scratch.data(), 1, stride);
  }
}

void ImaJpegImageSourceOpImpl::genRect(ImaRectBuffer &buffer, int n) {
  ImaOutputInfo info;
  if (!getOutputInfo(info, 0))
    throw ImaError(123, "outputInfoBase() returned false from ImaJpegImageSourceOp::genRect() ",
                   kImaJpegImageSourceOpImplFile, __LINE__);
  const ImaRect r = buffer.getRect();
  if (!acceptsBuffer(buffer, n))
    throw ImaError(3,
                   "Mismatch in request to ImaJpegImageSourceOp::genRect(). ImaJpegImageSourceOp::genRect() can not "
                   "fill requested rect =" +
                       std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
                       std::to_string(r.height),
                   kImaJpegImageSourceOpImplFile, __LINE__);
  std::int32_t w = 0;
  std::int32_t h = 0;
  getCurrentResolution(w, h);
  // acceptsBuffer does not look at the bottom edge: with 150 rows and strips of 64, y 128 with
  // height 64 passes it, but 192 exceeds 150 here. The sums are 64-bit so that large coordinates
  // cannot overflow.
  if (r.x < 0 || r.y < 0 || static_cast<std::int64_t>(r.x) + r.width > w ||
      static_cast<std::int64_t>(r.y) + r.height > h)
    throw ImaError(411,
                   "requested (" + std::to_string(r.x) + "," + std::to_string(r.y) + ") w=" + std::to_string(r.width) +
                       ", h=" + std::to_string(r.height) + " pixels from Jpeg resolution which is " +
                       std::to_string(w) + "x" + std::to_string(h) + " pixels",
                   kImaJpegImageSourceOpImplFile, __LINE__);
  // Rows already read cannot be had again without starting over: with nextRow 128, a request at 64
  // restarts and passes over rows 0 to 63.
  if (r.y < nextRow) restart();
  if (!started) startDecoding();
  const auto *org = ima_jpeg_image_source_op_impl::simpleOf(buffer.getDataOrg().get());
  const std::int32_t stride = org->lineStride;
  passOver(r.y, stride);
  auto *tile = dynamic_cast<ImaTile *>(&buffer);
  // A tile computed already keeps its data; its rows stay unread, so nextRow remains at the tile's
  // top.
  if (tile != nullptr && tile->testFlags(ImaRenderedItem::computed)) return;
  decodeRows(buffer.data(), r.height, stride);
  if (tile != nullptr) tile->setValid(true);
}

// The name is just recorded here and reaches the decoder in chooseOutput. If decoding has started,
// the old output stays until the next startDecoding. Repeating the current request keeps the
// description.
void ImaJpegImageSourceOpImpl::setOutputColorSpaceName(const std::string &name) {
  const auto code = static_cast<JpegColorSpace>(jpegColorSpaceOfName(name));
  if (colorSpaceRequested && code == requestedColorSpace) return;
  requestedColorSpace = code;
  colorSpaceRequested = true;
  // Described anew with the space asked for.
  description.filled = false;
}

bool ImaJpegImageSourceOpImpl::getDensity(std::uint16_t &x, std::uint16_t &y, std::uint8_t &unit) {
  std::uint16_t u = 0;
  if (decoder == nullptr || decoder->getDPI(&x, &y, &u) != JpegOk) return false;
  // The decoder counts units from 0 and callers from 1: a decoder value of 1 comes out as 2, per
  // inch.
  unit = static_cast<std::uint8_t>(u + 1);
  return true;
}

bool ImaJpegImageSourceOpImpl::getIccProfile(unsigned char *&bytes, std::uint32_t &length) {
  bytes = nullptr;
  length = 0;
  return decoder != nullptr && decoder->getICCProfile(&bytes, &length) == JpegOk;
}

bool ImaJpegImageSourceOpImpl::getQuantTable(std::int32_t index, std::uint16_t table[64]) {
  return decoder != nullptr && decoder->getJpegQuantTable(index, table) == JpegOk;
}

// By default there is nothing to rewind; kernels whose input has to go back override this, and a
// false makes restart throw.
bool ImaJpegImageSourceOpImpl::rewindInput() { return true; }
