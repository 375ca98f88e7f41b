/*
 * Wraps the render of the shared Exif sink in a create and a close on one NIFExif handle, so one
 * run of runComputeOrder makes one file. setupTransform has to succeed first, as it is where a
 * missing name is refused. Failures to create or close the file are both raised as ImaError 130
 * with the library's status in the text.
 */
#include "ImaExifImageSink.h"

#include "ImaCoreMisc.h"
#include "DroskEnv.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaTransformFactoryEntry.h"
#include "NIFExif.h"

namespace ima_exif_image_sink {

const char *const kImaExifImageSinkFile = "ImaExifImageSink";

DroskSmartPtr<ImaTransform> makeSink() {
  return DroskSmartPtr<ImaTransform>(new ImaExifImageSink(DroskSmartPtr<ImaTransform>(), std::string()));
}

const ImaTransformFactoryEntry ImaExifImageSinkRegistryEntry("ImaExifImageSink", "ExifSink", 1, 2, makeSink);

}  // namespace ima_exif_image_sink

using ima_exif_image_sink::kImaExifImageSinkFile;

ImaExifImageSink::ImaExifImageSink(const DroskSmartPtr<ImaTransform> &input, const std::string &fileName)
    : ImaFilenameAttribute(fileName) {
  if (!input.isNull()) setPrimaryInput(input, 0);
}

ImaExifImageSink::ImaExifImageSink(const DroskSmartPtr<ImaTransform> &input, const std::u16string &fileName)
    : ImaFilenameAttribute(fileName) {
  if (!input.isNull()) setPrimaryInput(input, 0);
}

ImaExifImageSink::ImaExifImageSink(const ImaExifImageSink &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaExifSinkCommon(other), ImaFilenameAttribute(other) {}

ImaExifImageSink::~ImaExifImageSink() = default;

DroskSmartPtr<ImaTransform> ImaExifImageSink::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaExifImageSink(*this));
}

void ImaExifImageSink::setupTransform() {
  ImaExifSinkCommon::setupTransform();
  // A failure of the shared set-up keeps its own status and is not replaced by the 600 below.
  if (!hasGoodStatus()) return;
  if (getWideName().empty())
    setStatus(ImaError(600, std::string("No filename given in ") + className(), kImaExifImageSinkFile, __LINE__));
}

void ImaExifImageSink::runComputeOrder(const DroskSmartPtr<ImaDataDesc> &desc) {
  // The file takes the size of the region being rendered, so rendering part of the image gives a
  // smaller file.
  const ImaRect r = renderRegion->getPixelRect();
  NIFImageInfo info;
  info.width = static_cast<std::uint32_t>(r.width);
  info.height = static_cast<std::uint32_t>(r.height);
  info.components = static_cast<std::uint16_t>(connectedImageOutput()->getDataOrg(renderRegion)->numBands);
  info.bitsPerSample = 8;
  // The same code that ImaExifImageSource uses for a "color_space" name containing RGB.
  info.colorKind = 1;
  // Either the environment setting or this sink's disableIntelJpeg is enough to turn it off.
  NIFEXIF_SetUseIJL(&handle, DroskEnv::intelJpeg() && !disableIntelJpeg ? 1 : 0);
  // A file object left by an earlier failed write is written off first.
  if (handle.object != nullptr) NIFEXIF_Close(&handle, nullptr);
  const std::string name = getName();
  int status = NIFEXIF_Create(name.c_str(), 1, &info, &handle, writeJFIF ? 1 : 0, 0);
  if (status != 0) {
    raiseAsStatus(ImaError(130,
                           "ImaExifImageSink could not create output file " + name +
                               " (NIFExif err = " + std::to_string(status) + ")" + ImaCoreMisc::systemErrorReport(),
                           kImaExifImageSinkFile, __LINE__));
  }
  ImaExifSinkCommon::runComputeOrder(desc);
  // The close comes after the shared render has finished with the handle. Its status counts as
  // much as that of the create, because a failure to write can first show here.
  status = NIFEXIF_Close(&handle, nullptr);
  if (status != 0) {
    raiseAsStatus(ImaError(130,
                           "Error calling NIFEXIF_Close(), NIFStatus = " + std::to_string(status) + ImaCoreMisc::systemErrorReport(),
                           kImaExifImageSinkFile, __LINE__));
  }
}
