/*
 * Recognises TIFF files by their first four bytes and feeds their images and tags to a graph.
 * setupTransform makes the kernel and publishes sizes, colours and data layout on the output;
 * determineOp then gives the renderer that kernel, or a copy set to a smaller directory.
 * getOwnMetadata reads tags, through the kernel's file when it is open. The holder keeps that
 * shared file referenced while the accessor points into it, so closeFile must release them in its
 * fixed order.
 */
#include "ImaTiffImageSource.h"

#include <cstring>

#include "DroskEnv.h"
#include "DroskError.h"
#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"
#include "ImaValue.h"
#include "ImaXyCoordSpace.h"
#include "PmtError.h"
#include "PmtTiffAccessor.h"
#include "TiffFileLock.h"
#include "TiffImageFile.h"
#include "TiffTagEntryT.h"
#include "imaDebugFlags.h"
#include "imaRecognizeImageFile.h"
#include "pmtCreateMetadataTree.h"
#include "pmtOpenAccessor.h"

namespace ima_tiff_image_source {

const char *const kImaTiffImageSourceFile = "ImaTiffImageSource";

DroskSmartPtr<ImaTransform> makeSource() { return DroskSmartPtr<ImaTransform>(new ImaTiffImageSource()); }

const ImaTransformFactoryEntry ImaTiffImageSourceRegistryEntry("ImaTiffImageSource", "TiffSource", 0, 0, makeSource);

void debugLine(const std::string &text) {
  if ((imaDebugFlags() & 1u) != 0) drosk_platform::writeStandardOutputLine(text);
}

const ImaFileSourceRegistration registration(tiffRecognizer, 0);

}  // namespace ima_tiff_image_source

using ima_tiff_image_source::kImaTiffImageSourceFile;

// The caller gets null both for another kind of file and for a failure, and just the debug output
// tells them apart. A non-null result is a new object that the caller has to take over.
ImaImageFileSource *tiffRecognizer(const std::u16string &name, drosk_platform::File *stream, bool keepOpen) {
  try {
    if (!ImaTiffImageSource::isTiffHeader(stream)) return nullptr;
    return new ImaTiffImageSource(name, keepOpen);
  } catch (const DroskError &error) {
    ima_tiff_image_source::debugLine(std::string("exception in recognizeTiff: ") + error.getMessage());
  } catch (...) {
    ima_tiff_image_source::debugLine("exception in recognizeTiff");
  }
  return nullptr;
}

// Rewinds the stream itself and leaves it moved, so a caller that reads on must seek first. A file
// shorter than four bytes counts as no TIFF.
bool ImaTiffImageSource::isTiffHeader(drosk_platform::File *stream) {
  if (stream == nullptr || !stream->seek(0, 0)) return false;
  unsigned char bytes[4];
  if (stream->read(bytes, 4) != 4) return false;
  static const unsigned char little[4] = {0x49, 0x49, 0x2A, 0x00};
  static const unsigned char big[4] = {0x4D, 0x4D, 0x00, 0x2A};
  return std::memcmp(bytes, little, 4) == 0 || std::memcmp(bytes, big, 4) == 0;
}

ImaTiffImageSource::ImaTiffImageSource() : ImaImageFileSource(std::string(), true) {}

ImaTiffImageSource::ImaTiffImageSource(const std::u16string &fileName, bool keepOpen_)
    : ImaImageFileSource(fileName, keepOpen_) {}

// A clone starts without a kernel and makes its own in setupTransform, so the two sources don't
// share an open file.
ImaTiffImageSource::ImaTiffImageSource(const ImaTiffImageSource &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaImageFileSource(other) {}

ImaTiffImageSource::~ImaTiffImageSource() { closeFile(); }

DroskSmartPtr<ImaTransform> ImaTiffImageSource::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaTiffImageSource(*this));
}

void ImaTiffImageSource::setupTransform() {
  if (getWideName().empty()) {
    setStatus(ImaError(130, "No filename specified in ImaTiffImagesource", kImaTiffImageSourceFile, __LINE__));
    return;
  }
  const bool keep = keepOpen();
  // The kernel is reused from one set-up to the next. The keep-open setting is handed over when it
  // is built, so a change of that setting needs a new kernel; a new file name has already dropped
  // the old one in fileNameChanged.
  if (kernel.isNull() || kernel->keepOpen != keep) {
    // The metadata reference to the old kernel's file goes with it.
    closeFile();
    kernel = DroskSmartPtr<ImaTiffImageSourceOp>(new ImaTiffImageSourceOp(getWideName(), keep));
  }
  ImaOutputInfo info;
  if (!kernel->getOutputInfo(info, 0)) {
    setStatus(info.status);
    return;
  }
  std::int32_t w = 0;
  std::int32_t h = 0;
  kernel->getResolution(0, w, h);
  const DroskSmartPtr<ImaXyCoordSpace> space(
      new ImaXyCoordSpace(ImaValue(w, IMA_UNIT_ARBITRARY), ImaValue(h, IMA_UNIT_ARBITRARY)));
  space->addResolution(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
  space->selectResolutionByPixels(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
  if (!DroskEnv::disableThumbnail()) {
    for (std::int32_t i = 1; i < kernel->numResolutions(); ++i) {
      // Must precede getTag, which is asked for a tag of the selected directory.
      kernel->selectResolutionIndex(i);
      const auto *type = dynamic_cast<const TiffTagEntryT<unsigned int> *>(kernel->getTag(254));
      // Tag 254 is NewSubfileType, whose lowest bit marks a reduced-resolution image. A value of 1
      // is added as a resolution; a value of 2, a page of a multi-page document, is skipped, and
      // so is a directory without the tag.
      if (type == nullptr || (type->value() & 1u) == 0) continue;
      std::int32_t rw = 0;
      std::int32_t rh = 0;
      kernel->getResolution(i, rw, rh);
      space->addResolution(static_cast<std::uint32_t>(rw), static_cast<std::uint32_t>(rh));
    }
    // The loop leaves the last directory selected. Without this step the queries below, and the
    // full-size rendering that uses this same kernel, would work on that directory.
    kernel->selectResolutionIndex(0);
  }
  space->selectResolutionByPixels(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
  kernel->getOutputInfo(info, 0);
  const ConstDroskSmartPtr<ImaColorSpace> colors = kernel->getColorSpace();
  if (colors.isNull()) {
    setStatus(kernel->statusError());
    return;
  }
  primaryOutput()->setAttributes(true, ConstDroskSmartPtr<ImaXyCoordSpace>(space.get()), colors, info.dataOrg);
  // Reached when every step has succeeded; it removes an error left by an earlier set-up.
  clearStatus();
}

DroskSmartPtr<ImaImageOp> ImaTiffImageSource::determineOp(const ImaTileId &id, std::int32_t) {
  ImaImageOutputCP *output = primaryOutput();
  const ConstDroskSmartPtr<ImaXyCoordSpace> space =
      output == nullptr ? ConstDroskSmartPtr<ImaXyCoordSpace>() : output->getCoordSpace();
  if (space.isNull() || kernel.isNull() ||
      !space->isResolutionSupported(static_cast<std::uint32_t>(id.width), static_cast<std::uint32_t>(id.height)))
    throw ImaError(3, "Unsupported resolution", kImaTiffImageSourceFile, __LINE__);
  const std::int32_t index = kernel->findResolution(id.width, id.height);
  if (index < 0) throw ImaError(3, "Unsupported resolution", kImaTiffImageSourceFile, __LINE__);
  // The kernel itself can be handed out because setupTransform left it on directory 0.
  if (index == 0) return DroskSmartPtr<ImaImageOp>(kernel.get());
  // Selecting a directory changes the kernel, so a reduced size gets a copy; switching the shared
  // one would disturb full-size tiles.
  const DroskSmartPtr<ImaTiffImageSourceOp> copy(new ImaTiffImageSourceOp(*kernel));
  copy->selectResolutionIndex(index);
  return DroskSmartPtr<ImaImageOp>(copy.get());
}

ZnSmartPtr<PmtMetadata> ImaTiffImageSource::getOwnMetadata(const ptstring<char> &key, std::int32_t) {
  if (!isStatusGood()) {
    DroskError status;
    throw DroskError(getStatusError(status));
  }
  try {
    // The accessor is made on the first request and kept until closeFile.
    if (accessor.isNull()) {
      // An open kernel's file is shared through its holder; otherwise the file is looked up by
      // name and no holder is set.
      if (kernel->isOpen) {
        holder = kernel->getFileHolder();
        TiffImageFile *file = nullptr;
        TiffFileLock lock(holder, file);
        if (file != nullptr) accessor = ZnSmartPtr<PmtAccessor>(new PmtTiffAccessor(file));
      } else {
        accessor = pmtFindMetadata(fileName->getValue().c_str(), PMT_READ);
      }
      if (accessor.isNull()) return ZnSmartPtr<PmtMetadata>();
      // Read errors now arrive as exceptions, which the handler at the end turns into a null
      // result.
      accessor->mThrowErrors = true;
    }
    const auto fill = [&]() {
      if (metadataTree.isNull()) metadataTree = pmtCreateMetadataTree(ptstring<char>());
      if (metadataTree.isNull()) return ZnSmartPtr<PmtMetadata>();
      const ZnSmartPtr<PmtMetadata> item = metadataTree->getMetadata(key, true);
      if (!item.isNull()) accessor->getMdValue(item);
      return item;
    };
    // No holder means that the accessor doesn't use the kernel's file, so there is no lock to
    // take. With a holder, the lock stays held while the tags are read, since the kernel uses the
    // same file.
    if (holder.isNull()) return fill();
    TiffImageFile *file = nullptr;
    TiffFileLock lock(holder, file);
    return fill();
  } catch (...) {
    return ZnSmartPtr<PmtMetadata>();
  }
}

void ImaTiffImageSource::postRender() {
  closeFile();
  ImaTransform::postRender();
}

void ImaTiffImageSource::closeFile() {
  // Goes first, because it points into the file that may be deleted below.
  accessor = ZnSmartPtr<PmtAccessor>();
  if (!holder.isNull()) {
    // A count of 1 means this source has the last reference and must delete the file; with more,
    // the file is left to the other owners. The inner scope ends the lock before the holder is
    // released, since the mutex is part of the holder.
    if (holder->refCount() == 1) {
      DroskMutexLock hold(&holder->lock);
      holder->deleteFile();
    }
    holder = DroskSmartPtr<TiffFileHolder>();
  }
  if (!kernel.isNull()) kernel->close();
}

void ImaTiffImageSource::fileNameChanged() {
  closeFile();
  // The kernel was built with the old name, so the next set-up has to make another.
  kernel = DroskSmartPtr<ImaTiffImageSourceOp>();
  notifyChanged(DroskSmartPtr<ImaAttribute>());
}
