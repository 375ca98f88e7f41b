#include "ImaJpegImageSink.h"

#include <algorithm>
#include <vector>

#include "DroskEnv.h"
#include "ImaError.h"
#include "ImaTransformFactoryEntry.h"
#include "getAttributeValue.h"
#include "imaFileOpen.h"
#include "systemErrorText.h"

namespace ima_jpeg_image_sink {

const char *const kImaJpegImageSinkFile = "ImaJpegImageSink";

DroskSmartPtr<ImaTransform> makeSink() {
  return DroskSmartPtr<ImaTransform>(new ImaJpegImageSink(DroskSmartPtr<ImaTransform>(), 0, std::string()));
}

const ImaTransformFactoryEntry ImaJpegImageSinkRegistryEntry("ImaJpegImageSink", "JpegSink", 1, 3, makeSink);

}  // namespace ima_jpeg_image_sink

using ima_jpeg_image_sink::kImaJpegImageSinkFile;

ImaJpegImageSink::ImaJpegImageSink(const DroskSmartPtr<ImaTransform> &input, std::int32_t outputIndex,
                                   const std::string &fileName)
    : ImaFilenameAttribute(fileName) {
  connect(input, outputIndex);
}

ImaJpegImageSink::ImaJpegImageSink(const DroskSmartPtr<ImaTransform> &input, const std::u16string &fileName)
    : ImaFilenameAttribute(fileName) {
  connect(input, 0);
}

ImaJpegImageSink::ImaJpegImageSink(const ImaJpegImageSink &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaJpegSinkCommon(other), ImaFilenameAttribute(other) {}

ImaJpegImageSink::~ImaJpegImageSink() { closeOutput(); }

void ImaJpegImageSink::connect(const DroskSmartPtr<ImaTransform> &input, std::int32_t outputIndex) {
  if (!input.isNull()) setPrimaryInput(input, outputIndex);
}

DroskSmartPtr<ImaTransform> ImaJpegImageSink::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaJpegImageSink(*this));
}

void ImaJpegImageSink::setupTransform() {
  ImaJpegSinkCommon::setupTransform();
  if (!hasGoodStatus()) return;
  if (getWideName().empty())
    setStatus(ImaError(600, std::string("No filename given in ") + className(), kImaJpegImageSinkFile, __LINE__));
}

void ImaJpegImageSink::setQuality(std::int32_t q) {
  quality = std::min(q, 100);
  findSimpleAttribute<std::int32_t>(this, "quality")->setValue(quality);
}

void ImaJpegImageSink::openOutput(JpegImpl impl) {
  bool opened = false;
  if (impl == JpegImplIntel) {
    // The codec opens the file itself: it is given the name in the system's
    // own separators, as every other file the library opens.
    const std::string name = getName();
    const std::string system = drosk_platform::systemPath(name);
    std::vector<char> path(system.begin(), system.end());
    path.push_back('\0');
    opened = !name.empty() && codec->setFileOutput(path.data()) == JpegOk;
  } else {
    file = imaFileOpen(getWideName(), getName(), "wb");
    opened = file != nullptr && codec->setFileOutput(static_cast<std::FILE *>(file->handle())) == JpegOk;
  }
  if (opened) return;
  const ImaError error(130,
                       "ImaJpegImageSink could not open output file " + getName() +
                           "System error code = " + std::to_string(drosk_platform::lastErrorCode()) +
                           "\nSystem error string = " + systemErrorText(),
                       kImaJpegImageSinkFile, __LINE__);
  setStatus(error);
  throw error;
}

void ImaJpegImageSink::closeOutput() {
  if (file != nullptr) file->close();
  file.reset();
}

void ImaJpegImageSink::runComputeOrder(const DroskSmartPtr<ImaDataDesc> &desc) {
  // Refused before any file is touched.
  requireEightBitInput();
  const JpegImpl impl = DroskEnv::intelJpeg() && !disableIntelJpeg ? JpegImplIntel : JpegImplStandard;
  // A codec left by an earlier render is never reused: its state is unknown.
  codec.reset(new JpegCompress(impl));
  try {
    openOutput(impl);
    ImaJpegSinkCommon::runComputeOrder(desc);
    if (codec->stopCompress() != JpegOk)
      throw ImaError(130, "ImaJpegImageSink -- error writing Jpeg data", kImaJpegImageSinkFile, __LINE__);
  } catch (...) {
    // A failed render leaves neither a codec nor an open file behind.
    codec.reset();
    closeOutput();
    throw;
  }
  codec.reset();
  closeOutput();
}
