// The kernel a JPEG source holds: it picks the decoding kernel by the
// process-wide "IntelJPEG" setting and passes every question on to it,
// keeping the levels and the current one in step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ImaFile.h"
#include "ImaJpegFileSourceOp.h"
#include "ImaJpegImageSourceOpBase.h"

class ImaJpegImageSourceOp : public ImaFile, public ImaJpegImageSourceOpBase {
 public:
  // Unusable (with the decoding kernel's status error) when the decoding
  // kernel cannot describe its output.
  ImaJpegImageSourceOp(const std::u16string &name, bool keepOpen);
  // A copy of the decoding kernel of the same kind.
  ImaJpegImageSourceOp(const ImaJpegImageSourceOp &other);
  ~ImaJpegImageSourceOp() override;

  bool open() override;
  void close() override;
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;
  bool acceptsDataOrg(const ImaDataOrg &org, int n) override;
  ConstDroskSmartPtr<ImaColorSpace> getColorSpace() override;
  void collectResolutions() override;
  bool selectResolution(std::int32_t width, std::int32_t height) override;
  void setImageGetter(ImaJpeg2DImageGetter *getter) override;
  void setOutputColorSpaceName(const std::string &name) override;
  bool getDensity(std::uint16_t &x, std::uint16_t &y, std::uint8_t &unit) override;
  bool getIccProfile(unsigned char *&bytes, std::uint32_t &length) override;
  bool getQuantTable(std::int32_t index, std::uint16_t table[64]) override;

  ImaJpegFileSourceOp &decodingKernel() { return *kernel; }

 private:
  void takeKernelState();

  std::unique_ptr<ImaJpegFileSourceOp> kernel;
};
