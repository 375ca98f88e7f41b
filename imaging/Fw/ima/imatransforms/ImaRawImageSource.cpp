/*
 * Reads tiles of a headerless image file from a description the caller gives, and stores two
 * failures for later, one for the file and one for the description. setFile takes the description
 * and picks the number converter; set-up opens the file, then reports a stored failure or
 * publishes size, colour space and organisation on the output; genTile seeks, reads and converts
 * in place. Tiles share one stream, so genTile works under the lock. Saving writes the description
 * as eight keys, which restoring gathers before it calls setFile.
 */
#include "ImaRawImageSource.h"

#include <istream>
#include <ostream>
#include <typeinfo>

#include "ImaCoreMisc.h"
#include "DroskMutexLock.h"
#include "DroskTextConversion.h"
#include "ImaColorSpaceFamily.h"
#include "ImaDataType.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaLayoutText.h"
#include "ImaTile.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"
#include "ImaXyCoordSpace.h"
#include "imaFileOpen.h"
#include "systemErrorText.h"

namespace ima_raw_image_source {

const char *const kImaRawImageSourceFile = "ImaRawImageSource";

DroskSmartPtr<ImaTransform> makeSource() { return DroskSmartPtr<ImaTransform>(new ImaRawImageSource()); }

const ImaTransformFactoryEntry ImaRawImageSourceRegistryEntry("ImaRawImageSource", "RawImageSource", 0, 8,
                                                              makeSource);

}  // namespace ima_raw_image_source

using ima_raw_image_source::kImaRawImageSourceFile;

// Both statuses start as failures, so set-up cannot succeed until fileNameChanged clears the first
// and setFile the second.
ImaRawImageSource::ImaRawImageSource()
    : ImaImageFileSource(std::u16string(), true),
      fileStatusCode(130),
      fileStatusMessage("No filename on ImaRawImageSource"),
      infoStatusCode(130),
      infoStatusMessage("No file attributes defined for ImaRawImageSource") {}

ImaRawImageSource::ImaRawImageSource(const std::u16string &fileName, bool keepOpen)
    : ImaImageFileSource(fileName, keepOpen), infoStatusCode(130) {
  infoStatusMessage = "no raw image file information set for file: " + quotedName();
}

// ImaRawImage starts empty and is filled by running setFile again, which also picks the converter;
// stream and opened keep their defaults, so the copy opens the file for itself. A description that
// failed in the other object comes over as status and message alone.
ImaRawImageSource::ImaRawImageSource(const ImaRawImageSource &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaRawImage(),
      ImaImageFileSource(other),
      fileStatusCode(other.fileStatusCode),
      fileStatusMessage(other.fileStatusMessage),
      infoStatusCode(other.infoStatusCode),
      infoStatusMessage(other.infoStatusMessage) {
  if (infoStatusCode == 0 && !other.fileInfo.isNull()) setFile(other.fileInfo, other.dataOffset, other.fileDesc);
}

ImaRawImageSource::~ImaRawImageSource() { closeStream(); }

DroskSmartPtr<ImaTransform> ImaRawImageSource::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaRawImageSource(*this));
}

std::string ImaRawImageSource::quotedName() const { return "\"" + narrowFromWide(getWideName(), '?') + "\""; }

void ImaRawImageSource::closeFile() {
  closeStream();
  opened = false;
  notifyChanged(DroskSmartPtr<ImaAttribute>());
}

// The old name's file status is dropped, so a failed open does not stick to the new name. The
// description and its status stay as they are.
void ImaRawImageSource::fileNameChanged() {
  fileStatusCode = 0;
  fileStatusMessage.clear();
  closeFile();
}

void ImaRawImageSource::closeStream() {
  if (stream != nullptr) stream->close();
  stream.reset();
}

bool ImaRawImageSource::openStream() {
  if (stream != nullptr) return stream->seek(0, 0);
  std::string narrowName = getName();
  std::u16string wideName = getWideName();
  // The prefix has five characters: file:scan.raw becomes scan.raw. These are local copies, so
  // messages still show the full name.
  if (narrowName.rfind("file:", 0) == 0) {
    narrowName.erase(0, 5);
    if (wideName.rfind(u"file:", 0) == 0) wideName.erase(0, 5);
  }
  stream = imaFileOpen(wideName, narrowName, "rb");
  return stream != nullptr;
}

ConstDroskSmartPtr<ImaXyCoordSpace> ImaRawImageSource::makeCoordSpace(std::int32_t width, std::int32_t height) {
  const DroskSmartPtr<ImaXyCoordSpace> space(
      new ImaXyCoordSpace(ImaValue(1, IMA_UNIT_ARBITRARY), ImaValue(1, IMA_UNIT_ARBITRARY)));
  space->addResolution(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
  space->selectResolutionByPixels(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
  return ConstDroskSmartPtr<ImaXyCoordSpace>(space.get());
}

void ImaRawImageSource::setInfoStatus(std::int32_t code, const std::string &message) {
  infoStatusCode = code;
  infoStatusMessage = message;
}

void ImaRawImageSource::setFile(std::uint32_t organization, std::uint32_t width, std::uint32_t height,
                                std::uint32_t channels, const ConstDroskSmartPtr<ImaColorSpace> &colorSpace,
                                const ImaDataType &type, std::uint32_t offset, const ImaHardwareDesc &desc) {
  setInfoStatus(0, std::string());
  notifyChanged(DroskSmartPtr<ImaAttribute>());
  // The organisation number indexes this table: 2 picks LineInterleaved. restoreAttributes holds
  // the reverse mapping and must change with it.
  static const ImaLayout layouts[] = {PixelInterleaved, BandInterleaved, LineInterleaved};
  if (organization > 2) {
    setInfoStatus(414, "unrecognized data org in ImaRawImageSource::setFile");
    throw ImaError(414, infoStatusMessage, kImaRawImageSourceFile, __LINE__);
  }
  if (width == 0 || height == 0 || channels == 0) {
    setInfoStatus(13, "Illegal width, height, or num_channels value");
    throw ImaError(13, infoStatusMessage, kImaRawImageSourceFile, __LINE__);
  }
  // Sizes beyond 32-bit byte arithmetic are refused by the organisation.
  if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu || channels > 0x7FFFFFFFu) {
    setInfoStatus(13, "Illegal width, height, or num_channels value");
    throw ImaError(13, infoStatusMessage, kImaRawImageSourceFile, __LINE__);
  }
  try {
    const ConstDroskSmartPtr<ImaSimpleDataOrg> org(
        new ImaSimpleDataOrg(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), type,
                             static_cast<std::int32_t>(channels), layouts[organization]));
    const ConstDroskSmartPtr<ImaColorSpace> colors(colorSpace.isNull() ? new ImaRGBColorSpace(0, 255)
                                                                       : colorSpace->clone());
    setFile(DroskSmartPtr<ImaBufferInfo>(new ImaBufferInfo(colors, org)), offset, desc);
  } catch (const DroskError &error) {
    // Records a failure to build the organisation; one from the inner setFile was already recorded
    // there and is stored again.
    setInfoStatus(static_cast<std::int32_t>(error.getCode()), error.getMessage());
    throw;
  }
}

void ImaRawImageSource::setFile(const DroskSmartPtr<ImaBufferInfo> &info, std::uint32_t offset,
                                const ImaHardwareDesc &desc) {
  setInfoStatus(0, std::string());
  notifyChanged(DroskSmartPtr<ImaAttribute>());
  try {
    setInfo(info, static_cast<std::int32_t>(offset));
    fileDesc = desc;
    // Converts from the file's number format to the native one, so the choice must follow setInfo
    // and the fileDesc assignment.
    converter = selectInPlaceConverter(fileDesc, ImaHardwareDesc::native(), conversionKind(tileOrg->elementType()));
  } catch (const DroskError &error) {
    setInfoStatus(static_cast<std::int32_t>(error.getCode()), error.getMessage());
    throw DroskError(error);
  } catch (...) {
    setInfoStatus(10, "unexpected exception during setFile on ImaRawImageSource on " + quotedName());
    throw ImaError(10, infoStatusMessage, kImaRawImageSourceFile, __LINE__);
  }
}

bool ImaRawImageSource::ensureOpened() {
  if (opened) return true;
  if (getWideName().empty()) {
    // With an empty name a stored status wins, such as the 130 of the default constructor; the
    // other message serves when fileNameChanged has cleared it.
    if (fileStatusCode != 0)
      setStatus(ImaError(fileStatusCode, fileStatusMessage, kImaRawImageSourceFile, __LINE__));
    else
      setStatus(ImaError(130, "No file name specified for ImaRawImageSource", kImaRawImageSourceFile, __LINE__));
    return false;
  }
  if (!openStream()) {
    fileStatusCode = 130;
    fileStatusMessage = "Could not open file: " + quotedName() + ImaCoreMisc::systemErrorReport();
    setStatus(ImaError(130, fileStatusMessage, kImaRawImageSourceFile, __LINE__));
    return false;
  }
  opened = true;
  return true;
}

// With both statuses set, the file's problem is the one reported. The null check covers a clear
// status with no description stored.
bool ImaRawImageSource::reportStoredStatus() {
  if (fileStatusCode != 0) {
    setStatus(ImaError(fileStatusCode, fileStatusMessage, kImaRawImageSourceFile, __LINE__));
    return false;
  }
  if (infoStatusCode != 0) {
    setStatus(ImaError(infoStatusCode, infoStatusMessage, kImaRawImageSourceFile, __LINE__));
    return false;
  }
  if (fileInfo.isNull()) {
    setStatus(
        ImaError(130, "No raw image file information set for file: " + getName(), kImaRawImageSourceFile, __LINE__));
    return false;
  }
  return true;
}

void ImaRawImageSource::setupTransform() {
  if (!ensureOpened() || !reportStoredStatus()) return;
  const ConstDroskSmartPtr<ImaColorSpace> colors(fileInfo->colorSpace.isNull() ? nullptr
                                                                               : fileInfo->colorSpace->clone());
  // The coordinate space gets the sizes without their sign, since makeCoordSpace casts them to
  // unsigned.
  getPrimaryImageOutput()->setAttributes(
      true, makeCoordSpace(std::abs(fileOrg->width), std::abs(fileOrg->height)), colors,
      ConstDroskSmartPtr<ImaDataOrg>(fileOrg->clone()));
  clearStatus();
}

void ImaRawImageSource::genTile(const DroskSmartPtr<ImaTile> &tile, const DroskSmartPtr<ImaImageRequestDesc> &) {
  // Held over seek and read together, so that two tiles cannot move the shared stream's position
  // under each other.
  DroskMutexLock hold(&lock);
  if (stream == nullptr) throw ImaError(130, "could not open file", kImaRawImageSourceFile, __LINE__);
  // File bytes go into the tile without rearranging, strides included, so its organisation must
  // equal the output's default.
  const ConstDroskSmartPtr<ImaDataOrg> expected = getPrimaryImageOutput()->getDefaultDataOrg();
  const auto *org = dynamic_cast<const ImaSimpleDataOrg *>(tile->getDataOrg().get());
  if (org == nullptr || !org->equals(*expected, false))
    throw ImaError(130, "Raw Source doesn't support alternate Data Organisations", kImaRawImageSourceFile, __LINE__);
  const ImaRect r = tile->getRect();
  const std::int64_t ps = fileOrg->pixelStride;
  const std::int64_t ls = fileOrg->lineStride;
  // Place of the tile's first pixel, in 64 bits. With dataOffset 100, lineStride 304, pixelStride
  // 3 and a tile at x 0, y 2 it is 100 + 608 + 0 = 708.
  const std::int64_t at = static_cast<std::int64_t>(dataOffset) + r.y * ls + r.x * ps;
  std::uint8_t *data = tile->data();
  const std::string lines = std::to_string(r.y) + " -> " + std::to_string(r.y + r.height - 1);
  // A short read throws, so a partly filled tile is not passed on.
  const auto transfer = [&](std::int64_t position, std::uint8_t *into, std::int64_t count) {
    if (!stream->seek(position, 0))
      throw ImaError(130, "Raw Source: Unable to seek to line: " + std::to_string(r.y), kImaRawImageSourceFile,
                     __LINE__);
    if (count > 0 && stream->read(into, static_cast<std::size_t>(count)) != static_cast<std::size_t>(count))
      throw ImaError(130, "Raw Source: Unable to read image, lines: " + lines, kImaRawImageSourceFile, __LINE__);
  };
  // Distance from the first pixel to the last: for 100 by 2 pixels with the strides 304 and 3 it
  // is 304 + 297 = 601.
  const std::int64_t span = (r.height - 1) * ls + (r.width - 1) * ps;
  if (ImaRawImage::layout == BandInterleaved) {
    // Planes lie apart, so each band needs its own seek; its offset in the file and its offset in
    // the tile are looked up separately because they can differ.
    for (std::int32_t b = 0; b < fileOrg->numBands; ++b) {
      const std::size_t band = static_cast<std::size_t>(b);
      transfer(at + fileOrg->bandOffsets[band], data + org->bandOffsets[band],
               span + fileOrg->bandTypes[band].getSize());
    }
  } else {
    const std::size_t last = static_cast<std::size_t>(fileOrg->numBands - 1);
    // Ends at the last band of the last pixel: three 1-byte bands and a span of 601 give 2 + 1 +
    // 601 = 604 bytes, not 608. Without the last line's padding, a file that stops at its last
    // sample can still be read; the min keeps the read within the tile's buffer.
    const std::int64_t count = fileOrg->bandOffsets[last] + fileOrg->bandTypes[last].getSize() + span;
    transfer(at, data, std::min<std::int64_t>(count, org->byteSize()));
  }
  converter(data, *org);
}

// Just this exact class writes the block below; a subclass gets the base's form. restoreAttributes
// makes the same test, so both sides agree.
bool ImaRawImageSource::saveAttributes(ImaSaveTransformVector &list, std::ostream &out, std::int32_t option) {
  if (typeid(*this) != typeid(ImaRawImageSource)) return ImaTransform::saveAttributes(list, out, option);
  out << "label = \"" << label << "\"\n";
  for (const char *name : {"file_name", "wfile_name", "keep_open"}) {
    const DroskSmartPtr<ImaAttribute> attribute = findAttribute(name);
    out << "\t" << name << " = ";
    attribute->writeValue(out);
    out << " ;\n";
  }
  // The names must match restoreKey's table. The reader needs all eight, so dropping one here
  // would make it ignore the whole description.
  if (!fileInfo.isNull() && !fileOrg.isNull()) {
    const auto line = [&out](const char *key) -> std::ostream & { return out << "\t" << key << " = "; };
    line("raw_img_width") << fileOrg->width << " ;\n";
    line("raw_img_height") << fileOrg->height << " ;\n";
    line("raw_img_channels") << fileOrg->numBands << " ;\n";
    line("raw_img_datatype") << fileOrg->elementType().name() << " ;\n";
    line("raw_img_colorspace");
    if (fileInfo->colorSpace.isNull())
      out << "NULL";
    else
      fileInfo->colorSpace->print(out);
    out << " ;\n";
    line("raw_img_offset") << dataOffset << " ;\n";
    line("raw_img_organization") << ImaRawImage::layout << " ;\n";
    line("raw_img_hardware_desc") << fileDesc << " ;\n";
  }
  out << "}\n";
  return true;
}

bool ImaRawImageSource::restoreKey(const std::string &key, std::istream &in) {
  // A key's position is both its switch case and its bit in seen: raw_img_offset is 5 and sets
  // 0x20.
  static const char *const keys[] = {"raw_img_width",    "raw_img_height",      "raw_img_channels",
                                     "raw_img_datatype", "raw_img_colorspace",  "raw_img_offset",
                                     "raw_img_organization", "raw_img_hardware_desc"};
  if (restoring == nullptr) return false;
  std::uint32_t index = 0;
  while (index < 8 && key != keys[index]) ++index;
  if (index == 8) return false;
  char equals = 0;
  in >> equals >> std::ws;
  RestoredDescription &r = *restoring;
  switch (index) {
    case 0: in >> r.width; break;
    case 1: in >> r.height; break;
    case 2: in >> r.channels; break;
    case 3: in >> r.type; break;
    case 4: in >> r.colorSpace; break;
    case 5: in >> r.offset; break;
    case 6: in >> r.layout; break;
    default: in >> r.desc; break;
  }
  // A value that fails to parse leaves its bit clear; the error flags are then dropped so that
  // reading can go on, while eofbit is kept.
  if (in) r.seen |= 1u << index;
  in.clear(in.rdstate() & ~(std::ios::failbit | std::ios::badbit));
  return true;
}

void ImaRawImageSource::restoreAttributes(ImaSaveTransformVector &list, std::istream &in) {
  if (typeid(*this) != typeid(ImaRawImageSource)) {
    ImaTransform::restoreAttributes(list, in);
    return;
  }
  // Lives just for the base's call, as restoreKey refuses keys without it; the catch drops it so
  // that a failed restore leaves nothing behind.
  restoring.reset(new RestoredDescription());
  try {
    ImaTransform::restoreAttributes(list, in);
  } catch (...) {
    restoring.reset();
    throw;
  }
  const std::unique_ptr<RestoredDescription> r = std::move(restoring);
  // Eight bits make 0xFF. Without the channels (bit 2) seen is 0xFB, and the description the
  // source already has stays.
  if (r->seen != 0xFFu) return;
  const std::uint32_t organization = r->layout == LineInterleaved ? 2 : r->layout == BandInterleaved ? 1 : 0;
  setFile(organization, r->width, r->height, r->channels, r->colorSpace, r->type, r->offset, r->desc);
}
