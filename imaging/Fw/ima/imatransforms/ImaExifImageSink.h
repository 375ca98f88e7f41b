// Writes its 8-bit three-band input to an Exif JPEG file ("ExifSink"): the
// file is created on the sink's handle around each render and written when
// the handle closes.
#pragma once

#include <cstdint>
#include <string>

#include "ImaExifSinkCommon.h"
#include "ImaFilenameAttribute.h"

class ImaExifImageSink : public ImaExifSinkCommon, public ImaFilenameAttribute {
 public:
  // Output 0 of the input, when given, feeds the sink.
  ImaExifImageSink(const DroskSmartPtr<ImaTransform> &input, const std::string &fileName);
  ImaExifImageSink(const DroskSmartPtr<ImaTransform> &input, const std::u16string &fileName);
  // The settings, the metadata keys, writeJFIF and the file name; no file.
  ImaExifImageSink(const ImaExifImageSink &other);
  ~ImaExifImageSink() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  // ImaError 600 "No filename given in ..." (the status) without a wide name.
  void setupTransform() override;
  void runComputeOrder(const DroskSmartPtr<ImaDataDesc> &desc) override;
};
