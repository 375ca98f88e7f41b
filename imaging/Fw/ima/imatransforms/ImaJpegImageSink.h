// Writes its unsigned 8-bit input to a JPEG file ("JpegSink"): the file is
// opened, and a codec made, around each render; both are gone after it,
// whether the render succeeded or not.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DroskPlatform.h"
#include "ImaFilenameAttribute.h"
#include "ImaJpegSinkCommon.h"

class ImaJpegImageSink : public ImaJpegSinkCommon, public ImaFilenameAttribute {
 public:
  // Output `outputIndex` of the input, when given, feeds the sink.
  ImaJpegImageSink(const DroskSmartPtr<ImaTransform> &input, std::int32_t outputIndex, const std::string &fileName);
  ImaJpegImageSink(const DroskSmartPtr<ImaTransform> &input, const std::u16string &fileName);
  // The settings and the file name; no codec.
  ImaJpegImageSink(const ImaJpegImageSink &other);
  ~ImaJpegImageSink() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  // ImaError 600 "No filename given in ..." without a wide name.
  void setupTransform() override;
  void runComputeOrder(const DroskSmartPtr<ImaDataDesc> &desc) override;

  // At most 100; sets "quality".
  void setQuality(std::int32_t q);

 private:
  void connect(const DroskSmartPtr<ImaTransform> &input, std::int32_t outputIndex);
  // Gives the codec its output; ImaError 130 (also the status) when the
  // file does not open.
  void openOutput(JpegImpl impl);
  void closeOutput();

  std::unique_ptr<drosk_platform::File> file;
};
