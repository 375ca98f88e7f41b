/*
 * Reads an Exif JPEG through one NIFExif handle, opened by the first set-up that needs it and kept
 * until closeFile. openFile does not throw on a failed open: it defers a code and text, which
 * setupTransform turns into the status and repeats until fileNameChanged clears them. genTile and
 * getOwnMetadata use the same handle and take the same lock. Once getExifHandle has lent the
 * handle out, closeFile leaves it open until the destructor.
 */
#include "ImaExifImageSource.h"

#include <cstdio>

#include "DroskEnv.h"
#include "DroskError.h"
#include "DroskMutexLock.h"
#include "DroskTextConversion.h"
#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaSimpleDataOrg.h"
#include "ImaTile.h"
#include "ImaTransformFactoryEntry.h"
#include "NIFExif.h"
#include "PmtError.h"
#include "PmtExifAccessor.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "imaFileOpen.h"
#include "imaNewMetadataItem.h"
#include "imaRecognizeImageFile.h"
#include "pmtCreateMetadataTree.h"

namespace ima_exif_image_source {

const char *const kImaExifImageSourceFile = "ImaExifImageSource";

DroskSmartPtr<ImaTransform> makeSource() { return DroskSmartPtr<ImaTransform>(new ImaExifImageSource()); }

const ImaTransformFactoryEntry ImaExifImageSourceRegistryEntry("ImaExifImageSource", "ExifSource", 0, 0, makeSource);

// Goes by the file name alone; the open file passed in is not used. Null means the file is not
// Exif, otherwise the caller receives a new source.
ImaImageFileSource *recognizeExif(const std::u16string &name, drosk_platform::File *, bool keepOpen) {
  const std::string narrow = narrowFromWide(name, '?');
  if (!NIFEXIF_IsExifFile(narrow.c_str(), nullptr, nullptr)) return nullptr;
  return new ImaExifImageSource(name, 0, keepOpen);
}

// Asked before the other file sources, which register at 0.
const ImaFileSourceRegistration registration(recognizeExif, 90);

// The colour kind a "color_space" name asks for.
std::uint32_t colorKindOf(const std::string &name) {
  // The first two tests match part of a name, so "sRGB" gives 1, while the grey names must match
  // in full. An unknown name falls back to 1. An empty name does not come here, as setupTransform
  // then keeps the file's own kind.
  if (name.find("YCbCr") != std::string::npos) return 0;
  if (name.find("RGB") != std::string::npos) return 1;
  if (name == "GRAYSCALE" || name == "Lum") return 3;
  return 1;
}

}  // namespace ima_exif_image_source

using ima_exif_image_source::kImaExifImageSourceFile;

ImaExifImageSource::ImaExifImageSource(const std::u16string &fileName, std::int32_t mode, bool keepOpen)
    : ImaImageFileSource(fileName, keepOpen), openMode(mode) {
  colorSpaceName = declareAttribute<std::string>("color_space", std::string(), this);
  notifyChanged(DroskSmartPtr<ImaAttribute>());
}

ImaExifImageSource::ImaExifImageSource() : ImaImageFileSource(std::string(), true) {
  colorSpaceName = declareAttribute<std::string>("color_space", std::string(), this);
  notifyChanged(DroskSmartPtr<ImaAttribute>());
}

// colorSpaceName is looked up in the copy, so it points at the copy's attribute and not at the
// other's. Bases are built before members, so the lookup runs on an already copied base.
ImaExifImageSource::ImaExifImageSource(const ImaExifImageSource &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaExifSourceCommon(other),
      ImaImageFileSource(other),
      openMode(other.openMode),
      colorSpaceName(findSimpleAttribute<std::string>(this, "color_space")) {}

ImaExifImageSource::~ImaExifImageSource() {
  // A lent handle is closed with its source all the same.
  handleLent = false;
  closeFile();
}

DroskSmartPtr<ImaTransform> ImaExifImageSource::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaExifImageSource(*this));
}

std::string ImaExifImageSource::narrowName() const {
  const std::string name = getName();
  return name.empty() ? narrowFromWide(getWideName(), '?') : name;
}

void ImaExifImageSource::closeStream() { file.reset(); }

void ImaExifImageSource::closeFile() {
  if (!open || handleLent) return;
  // The library is closed before the stream, because a handle opened by buffer works on that FILE.
  // The accessor was built on the address of this handle, so it is dropped and made anew after the
  // next open.
  NIFEXIF_Close(&handle, nullptr);
  closeStream();
  open = false;
  accessor = ZnSmartPtr<PmtAccessor>();
  notifyChanged(DroskSmartPtr<ImaAttribute>());
}

void ImaExifImageSource::fileNameChanged() {
  closeFile();
  // Without this reset, setupTransform would go on reporting the old file's failure and would not
  // try the new name.
  deferredCode = 0;
  deferredText.clear();
  notifyChanged(DroskSmartPtr<ImaAttribute>());
}

void ImaExifImageSource::openFile() {
  // A setting of 0 ignores the metadata at once; 2 does so only if the opened file shows
  // validation flags. Both switches are set on the handle ahead of the open.
  const std::int32_t validation = DroskEnv::exifValidation();
  if (validation == 0) ignoreMetadata = true;
  NIFEXIF_SetValidation(&handle, validation);
  NIFEXIF_SetUseIJL(&handle, DroskEnv::intelJpeg() ? 1 : 0);
  const std::string narrow = narrowName();
  int opened = 0;
  int status = kNifOk;
  if (DroskEnv::intelJpeg() || openMode != 0) {
    status = NIFEXIF_OpenByFileName(narrow.c_str(), &opened, &info, openMode == 1 ? 1 : 0, &handle);
  } else {
    // The stream is kept in a member because the handle reads from it for as long as it is open.
    file = imaFileOpen(getWideName(), narrow, "rb");
    if (file == nullptr) {
      defer(130, "Error trying to open " + narrow + ImaCoreMisc::systemErrorReport());
      return;
    }
    status = NIFEXIF_OpenByBuffer(static_cast<std::FILE *>(file->handle()), &opened, &info, 0, &handle);
  }
  if (status != kNifOk) {
    // Nothing of a failed open is kept, the file the source opened included.
    closeStream();
    defer(130, "Error from Nif-Exif library trying to open " + narrow + std::to_string(status) +
                   ImaCoreMisc::systemErrorReport());
    return;
  }
  // Kept apart because setupTransform overwrites info.colorKind from the "color_space" attribute;
  // emptying the attribute brings the file's own kind back.
  fileColorKind = info.colorKind;
  bands = info.components;
  // Set only after a successful open, so closeFile does not close a handle that failed to open.
  open = true;
  unsigned flags = 0;
  NIFEXIF_GetValidationFlags(&handle, &flags);
  validationFlags = flags;
  if (validationFlags != 0 && validation == 2) ignoreMetadata = true;
}

void ImaExifImageSource::setupTransform() {
  // An earlier failure is reported again without another attempt to open the file.
  if (deferredCode != 0) {
    setStatus(ImaError(deferredCode, deferredText, kImaExifImageSourceFile, __LINE__));
    return;
  }
  if (getWideName().empty()) {
    setStatus(ImaError(4, "No filename set", kImaExifImageSourceFile, __LINE__));
    return;
  }
  const auto deferredStatus = [this] {
    setStatus(ImaError(deferredCode, deferredText, kImaExifImageSourceFile, __LINE__));
  };
  if (!open) openFile();
  if (!open) return deferredStatus();
  const std::string &name = colorSpaceName->getValue();
  info.colorKind = name.empty() ? fileColorKind : ima_exif_image_source::colorKindOf(name);
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = makeCoordSpace();
  if (space.isNull()) return deferredStatus();
  const ConstDroskSmartPtr<ImaColorSpace> colors = makeColorSpace();
  if (colors.isNull()) return deferredStatus();
  // Read as a signed 16-bit number, so a count of 65535 becomes -1 and is refused together with 0.
  if (static_cast<std::int16_t>(info.components) <= 0) {
    defer(130, "Non positive number of bands advertized in exif file.");
    return deferredStatus();
  }
  outputOrg = ConstDroskSmartPtr<ImaDataOrg>(new ImaSimpleDataOrg(static_cast<std::int32_t>(info.width),
                                                                  static_cast<std::int32_t>(info.height),
                                                                  ImaDataType(ImaDataType::UnsignedChar), bands,
                                                                  PixelInterleaved));
  primaryOutput()->setAttributes(true, space, colors, outputOrg);
  clearStatus();
}

// Compares addresses, not contents: only the very object that the last set-up gave to the output
// is accepted, and an equal layout built elsewhere is not.
bool ImaExifImageSource::acceptsOutputDataOrg(const ImaDataOrg &org) const { return &org == outputOrg.get(); }

void ImaExifImageSource::genTile(const DroskSmartPtr<ImaTile> &tile, const DroskSmartPtr<ImaImageRequestDesc> &) {
  // Tile reads and metadata reads move the same file position, so they must not interleave.
  DroskMutexLock hold(&lock);
  const ImaRect r = tile->getRect();
  const auto *org = dynamic_cast<const ImaSimpleDataOrg *>(tile->getDataOrg().get());
  if (org == nullptr || org->dataType() != ImaDataType(ImaDataType::UnsignedChar))
    throw ImaError(130, "Error reading Exif file: the tile is not laid out as the source's output",
                   kImaExifImageSourceFile, __LINE__);
  readTile(tile->data(), r.width, r.height, org->pixelStride, org->lineStride);
}

ZnSmartPtr<PmtMetadata> ImaExifImageSource::getOwnMetadata(const ptstring<char> &key, std::int32_t) {
  ensureSetUp();
  if (!isStatusGood()) {
    DroskError status;
    throw DroskError(getStatusError(status));
  }
  ZnSmartPtr<PmtMetadata> item;
  if (!open) return item;
  // The reads share the handle's file position with the tile reads of a
  // render that may be running.
  DroskMutexLock hold(&lock);
  try {
    // The profile is served before ignoreMetadata is tested, so it stays available when other
    // metadata is ignored. The library's buffer belongs to this method and is released on both
    // paths; deleting a null pointer does nothing.
    if (key == "DigitalProcess.ICCProfile") {
      char *profile = nullptr;
      unsigned length = 0;
      if (NIFEXIF_GetICCProfile(&handle, &profile, &length) != kNifOk || length == 0) {
        delete[] profile;
        return item;
      }
      const std::vector<std::uint8_t> bytes(profile, profile + length);
      delete[] profile;
      ZnSmartPtr<PmtMetadata> tree;
      return imaNewMetadataItem(tree, key, bytes);
    }
    if (ignoreMetadata) return item;
    // Built on first use. With mThrowErrors set, read errors arrive as exceptions for the handlers
    // below.
    if (accessor.isNull()) {
      accessor = ZnSmartPtr<PmtAccessor>(new PmtExifAccessor(&handle));
      accessor->mThrowErrors = true;
    }
    if (metadataTree.isNull()) metadataTree = pmtCreateMetadataTree(ptstring<char>());
    if (metadataTree.isNull()) return item;
    // The tree supplies the item for the key, and the accessor then fills in its value from the
    // file.
    item = metadataTree->getMetadata(key, true);
    if (!item.isNull()) accessor->getMdValue(item);
    return item;
  } catch (const PmtError &) {
    // A PmtError discards the item and answers null; other exceptions return the item as far as it
    // got.
    return ZnSmartPtr<PmtMetadata>();
  } catch (...) {
    return item;
  }
}

NIFExifHandle *ImaExifImageSource::getExifHandle() {
  ensureSetUp();
  if (!isStatusGood()) {
    DroskError status;
    throw DroskError(getStatusError(status));
  }
  // From here on closeFile returns early, so the pointer stays usable until this source is
  // destroyed. It points into the source and must not outlive it.
  handleLent = true;
  return &handle;
}
