#include "ImaJpegImageSourceOp.h"

#include "DroskEnv.h"
#include "ImaJpegIJLImageSourceOp.h"
#include "ImaJpegStreamImageSourceOp.h"

ImaJpegImageSourceOp::ImaJpegImageSourceOp(const std::u16string &name_, bool keepOpen_)
    : ImaFile(name_, keepOpen_, "rb") {
  if (DroskEnv::intelJpeg())
    kernel.reset(new ImaJpegIJLImageSourceOp(name_, keepOpen_));
  else
    kernel.reset(new ImaJpegStreamImageSourceOp(name_, keepOpen_));
  takeKernelState();
}

ImaJpegImageSourceOp::ImaJpegImageSourceOp(const ImaJpegImageSourceOp &other)
    : ImaFile(other), ImaJpegImageSourceOpBase(other) {
  if (const auto *intel = dynamic_cast<const ImaJpegIJLImageSourceOp *>(other.kernel.get()))
    kernel.reset(new ImaJpegIJLImageSourceOp(*intel));
  else
    kernel.reset(new ImaJpegStreamImageSourceOp(dynamic_cast<const ImaJpegStreamImageSourceOp &>(*other.kernel)));
  kernel->setImageGetter(imageGetter);
}

ImaJpegImageSourceOp::~ImaJpegImageSourceOp() = default;

void ImaJpegImageSourceOp::takeKernelState() {
  ImaOutputInfo info;
  if (!kernel->getOutputInfo(info, 0)) {
    status = kernel->statusError();
    ok = false;
    return;
  }
  resolutions = kernel->resolutions;
  std::int32_t w = 0;
  std::int32_t h = 0;
  kernel->getCurrentResolution(w, h);
  ImaImageSourceOp::selectResolution(w, h);
  ok = true;
}

bool ImaJpegImageSourceOp::open() {
  ok = kernel->open();
  if (!ok) status = kernel->statusError();
  return ok;
}

void ImaJpegImageSourceOp::close() { kernel->close(); }

bool ImaJpegImageSourceOp::outputInfo(ImaOutputInfo &info, int n) {
  std::int32_t w = 0;
  std::int32_t h = 0;
  getCurrentResolution(w, h);
  kernel->selectResolution(w, h);
  const bool described = kernel->getOutputInfo(info, n);
  if (!described) {
    status = kernel->statusError();
    ok = false;
  }
  return described;
}

void ImaJpegImageSourceOp::genRect(ImaRectBuffer &buffer, int n) { kernel->genRect(buffer, n); }

bool ImaJpegImageSourceOp::acceptsDataOrg(const ImaDataOrg &org, int n) { return kernel->acceptsDataOrg(org, n); }

ConstDroskSmartPtr<ImaColorSpace> ImaJpegImageSourceOp::getColorSpace() { return kernel->getColorSpace(); }

void ImaJpegImageSourceOp::collectResolutions() {
  kernel->collectResolutions();
  resolutions = kernel->resolutions;
}

bool ImaJpegImageSourceOp::selectResolution(std::int32_t width, std::int32_t height) {
  return kernel->selectResolution(width, height) && ImaImageSourceOp::selectResolution(width, height);
}

void ImaJpegImageSourceOp::setImageGetter(ImaJpeg2DImageGetter *getter) {
  ImaJpegImageSourceOpBase::setImageGetter(getter);
  kernel->setImageGetter(getter);
}

void ImaJpegImageSourceOp::setOutputColorSpaceName(const std::string &name_) {
  kernel->setOutputColorSpaceName(name_);
  // Described anew with the space asked for.
  description.filled = false;
}

bool ImaJpegImageSourceOp::getDensity(std::uint16_t &x, std::uint16_t &y, std::uint8_t &unit) {
  return kernel->getDensity(x, y, unit);
}

bool ImaJpegImageSourceOp::getIccProfile(unsigned char *&bytes, std::uint32_t &length) {
  return kernel->getIccProfile(bytes, length);
}

bool ImaJpegImageSourceOp::getQuantTable(std::int32_t index, std::uint16_t table[64]) {
  return kernel->getQuantTable(index, table);
}
