#include "ImaJpegImageSource.h"

#include "DroskError.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaTransformFactoryEntry.h"
#include "imaDebugFlags.h"
#include "imaRecognizeImageFile.h"
#include "isSupportedJpegStream.h"

namespace ima_jpeg_image_source {

const char *const kImaJpegImageSourceFile = "ImaJpegImageSource";

DroskSmartPtr<ImaTransform> makeSource() {
  return DroskSmartPtr<ImaTransform>(new ImaJpegImageSource(std::string(), true));
}

const ImaTransformFactoryEntry ImaJpegImageSourceRegistryEntry("ImaJpegImageSource", "JpegSource", 0, 8, makeSource);

void debugLine(const std::string &text) {
  if ((imaDebugFlags() & 1u) != 0) drosk_platform::writeStandardOutputLine(text);
}

ImaImageFileSource *recognizeJpeg(const std::u16string &name, drosk_platform::File *stream, bool keepOpen) {
  try {
    if (stream == nullptr || !isSupportedJpegStream(*stream)) return nullptr;
    return new ImaJpegImageSource(name, keepOpen);
  } catch (const DroskError &error) {
    debugLine(std::string("exception in ImaJpegImageSource::recognize: ") + error.getMessage());
  } catch (...) {
    debugLine("exception in ImaJpegImageSource::recognize");
  }
  return nullptr;
}

const ImaFileSourceRegistration registration(recognizeJpeg, 0);

}  // namespace ima_jpeg_image_source

using ima_jpeg_image_source::kImaJpegImageSourceFile;

ImaJpegImageSource::ImaJpegImageSource(const std::string &fileName, bool keepOpen)
    : ImaImageFileSource(fileName, keepOpen) {}

ImaJpegImageSource::ImaJpegImageSource(const std::u16string &fileName, bool keepOpen)
    : ImaImageFileSource(fileName, keepOpen) {}

ImaJpegImageSource::ImaJpegImageSource(const ImaJpegImageSource &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaJpegSourceCommon(other), ImaImageFileSource(other) {}

ImaJpegImageSource::~ImaJpegImageSource() { closeFile(); }

DroskSmartPtr<ImaTransform> ImaJpegImageSource::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaJpegImageSource(*this));
}

void ImaJpegImageSource::createKernel() {
  kernel = DroskSmartPtr<ImaJpegImageSourceOp>(new ImaJpegImageSourceOp(getWideName(), keepOpen()));
}

DroskSmartPtr<ImaJpegImageSourceOp> ImaJpegImageSource::cloneKernel() {
  return DroskSmartPtr<ImaJpegImageSourceOp>(new ImaJpegImageSourceOp(*kernel));
}

void ImaJpegImageSource::closeFile() { closeKernels(); }

void ImaJpegImageSource::fileNameChanged() {
  closeFile();
  forgetFile();
  notifyChanged(DroskSmartPtr<ImaAttribute>());
}

void ImaJpegImageSource::setupTransform() {
  if (getWideName().empty()) {
    setStatus(ImaError(130, "No filename specified in ImaJpegImagesource", kImaJpegImageSourceFile, __LINE__));
    return;
  }
  const bool keep = keepOpen();
  if (kernel.isNull()) createKernel();
  if (kernel->keepOpen != keep) {
    forgetFile();
    createKernel();
  }
  sourceOutput = primaryOutput();
  setupJpeg();
}
