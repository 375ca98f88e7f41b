/*
 * Reads bitmap files as an image source, on top of the opening, status and layout handling of
 * ImaRawImageSource. Setup opens the file, parses the header once and publishes the size, colour
 * space and tile layout; genTile then uses that header to find and convert rows. Errors in the
 * header are stored as a file status and reported by setup, while errors during tile reading are
 * thrown.
 */
#include "ImaBMPImageSource.h"

#include <vector>

#include "ImaCoreMisc.h"
#include "DroskMutexLock.h"
#include "DroskTextConversion.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaTile.h"
#include "ImaTransformFactoryEntry.h"
#include "imaRecognizeImageFile.h"
#include "systemErrorText.h"

namespace ima_bmp_image_source {

const char *const kImaBMPImageSourceFile = "ImaBMPImageSource";

DroskSmartPtr<ImaTransform> makeSource() { return DroskSmartPtr<ImaTransform>(new ImaBMPImageSource()); }

const ImaTransformFactoryEntry ImaBMPImageSourceRegistryEntry("ImaBMPImageSource", "BMPSource", 0, 8, makeSource);

// Returns null when there is no stream or the signature does not match; otherwise the caller
// receives a newly allocated source. Only the signature is tested here, so a file with an
// unsupported header is still recognised and fails later, in setupTransform.
ImaImageFileSource *recognizeBMP(const std::u16string &name, drosk_platform::File *stream, bool keepOpen) {
  if (stream == nullptr || !isBMPStream(*stream)) return nullptr;
  return new ImaBMPImageSource(name, keepOpen);
}

const ImaFileSourceRegistration registration(recognizeBMP, 0);

}  // namespace ima_bmp_image_source

using ima_bmp_image_source::kImaBMPImageSourceFile;

ImaBMPImageSource::ImaBMPImageSource() = default;

ImaBMPImageSource::ImaBMPImageSource(const std::u16string &fileName, bool keepOpen)
    : ImaRawImageSource(fileName, keepOpen) {}

ImaBMPImageSource::ImaBMPImageSource(const ImaBMPImageSource &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaRawImageSource(other), header(other.header) {
  notifyChanged(DroskSmartPtr<ImaAttribute>());
}

ImaBMPImageSource::~ImaBMPImageSource() = default;

DroskSmartPtr<ImaTransform> ImaBMPImageSource::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaBMPImageSource(*this));
}

void ImaBMPImageSource::closeFile() {
  ImaRawImageSource::closeFile();
  // Drops the palette and flags of the closed file, so that they are not applied to the next one.
  header.clear();
}

// Lets no exception out: each failure becomes a code and a message, which setupTransform passes on
// through reportStoredStatus.
void ImaBMPImageSource::readHeader() {
  try {
    if (stream == nullptr || !isBMPStream(*stream)) {
      fileStatusCode = 130;
      fileStatusMessage = "File not a BMP image: " + quotedName();
      return;
    }
    header.read(*stream);
    setFile(header.fileInfo, header.bfOffBits, ImaHardwareDesc::intel());
    // A colour palette file has one band on disk but three in its tiles, so the tile description
    // is replaced here. This comes after setFile so that the three-band description is the one
    // that stands.
    if (header.paletteImage && !header.grey) {
      tileOrg = header.tileOrg;
      tileInfo = header.tileInfo;
    }
  } catch (const DroskError &error) {
    fileStatusCode = static_cast<std::int32_t>(error.getCode());
    fileStatusMessage = ImaCoreMisc::systemErrorReport() + "\n" + error.getMessage();
  } catch (...) {
    fileStatusCode = 10;
    fileStatusMessage = "Unexpected exception reading BMP header for file: " + quotedName() + ImaCoreMisc::systemErrorReport() + "\n";
  }
}

void ImaBMPImageSource::setupTransform() {
  // The header is read only when the file is opened here; a later setup reuses the parsed header
  // or the stored error.
  if (!opened) {
    if (!ensureOpened()) return;
    readHeader();
  }
  if (!reportStoredStatus()) return;
  getPrimaryImageOutput()->setAttributes(
      true, makeCoordSpace(fileOrg->width, fileOrg->height),
      ConstDroskSmartPtr<ImaColorSpace>(tileInfo->colorSpace->clone()), ConstDroskSmartPtr<ImaDataOrg>(tileOrg->clone()));
  clearStatus();
}

void ImaBMPImageSource::genTile(const DroskSmartPtr<ImaTile> &tile, const DroskSmartPtr<ImaImageRequestDesc> &) {
  if (stream == nullptr) throw ImaError(130, "could not open file", kImaBMPImageSourceFile, __LINE__);
  const ImaRect r = tile->getRect();
  const auto *org = dynamic_cast<const ImaSimpleDataOrg *>(tile->getDataOrg().get());
  // The bands and the pixel stride must match the source's own layout, and the rectangle must lie
  // inside the image. The line stride may differ, since rows are placed by the tile's own stride.
  // The sums are made in 64 bits so that a large x plus width cannot wrap.
  if (org == nullptr || org->numBands != tileOrg->numBands || org->pixelStride != tileOrg->pixelStride ||
      r.x < 0 || r.y < 0 || static_cast<std::int64_t>(r.x) + r.width > header.biWidth ||
      static_cast<std::int64_t>(r.y) + r.height > header.biHeight)
    throw ImaError(130, "Bmp Source doesn't support alternate Data Organisations", kImaBMPImageSourceFile, __LINE__);
  const std::int64_t rowSize = header.rowSize();
  const std::size_t rowBytes = static_cast<std::size_t>(header.rowBytes());
  const std::int64_t pixelBytes = header.biBitCount == 24 ? 3 : 1;
  // Holds one whole file row without padding; a full row is read even when the tile needs only
  // part of it.
  std::vector<std::uint8_t> row(rowBytes);
  std::uint8_t *data = tile->data();
  for (std::int32_t i = r.y; i < r.y + r.height; ++i) {
    {
      // Seek and read share the stream's position, so both are done under one lock; otherwise
      // another thread could move the position between them. The conversion below works on local
      // data and needs no lock.
      DroskMutexLock hold(&lock);
      if (!stream->seek(header.bfOffBits + (static_cast<std::int64_t>(header.biHeight) - i - 1) * rowSize, 0))
        throw ImaError(130, "Unable to seek to line", kImaBMPImageSourceFile, __LINE__);
      if (stream->read(row.data(), rowBytes) != rowBytes)
        throw ImaError(130, "Unable to read line from file", kImaBMPImageSourceFile, __LINE__);
    }
    std::uint8_t *line = data + static_cast<std::int64_t>(i - r.y) * org->lineStride;
    const std::uint8_t *from = row.data() + r.x * pixelBytes;
    if (header.paletteImage && !header.grey) {
      for (std::int32_t x = 0; x < r.width; ++x) {
        // An index is at most 255, so the entry starts at byte 1020 at the latest, within the 1024
        // bytes that readPalette allocates. Its blue, green, red order is already that of the
        // tile.
        const std::uint8_t *entry = header.palette.data() + 4 * from[x];
        line[3 * x] = entry[0];
        line[3 * x + 1] = entry[1];
        line[3 * x + 2] = entry[2];
      }
    } else {
      std::copy(from, from + r.width * pixelBytes, line);
    }
  }
}
