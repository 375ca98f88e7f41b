/*
 * Decides what may reach the EBP kernels and in what range. imaEBPSetUp tests the operation's
 * input, imaEBPDescribe tests the image and type a kernel is about to work on, and
 * imaEBPClampSamples limits the samples themselves. Both test functions stop at the first failure,
 * leave it as an ImaError on the operation or the output info, and return false. Both rely on
 * imaEBPMaxValue, whose 0 marks an unsupported element type.
 */
#include "imaEBPFrame.h"

#include "ImaColorSpace.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaPlaneView.h"

#include <type_traits>

namespace ima_ebp_frame {

const char *const kImaEBPFrameFile = "imaEBPFrame";

}  // namespace ima_ebp_frame

std::int32_t imaEBPMaxValue(std::int32_t typeCode) {
  if (typeCode == ImaDataType::UnsignedChar) return 255;
  if (typeCode == ImaDataType::Short || typeCode == ImaDataType::UnsignedShort) return 4095;
  return 0;
}

// The order matters: `check` receives the range of the type, so it runs only once the type is
// known to have one. The output organisation is touched last, after every test has passed.
bool imaEBPSetUp(ImaOperation &operation, const std::function<std::string(std::int32_t maxValue)> &check,
                 bool wholeImage) {
  using ima_ebp_frame::kImaEBPFrameFile;
  ImaImageInputCP *input = operation.getPrimaryImageInput();
  const ConstDroskSmartPtr<ImaColorSpace> colors = input->getColorSpace();
  if (colors.isNull() || !colors->isRGBLike()) {
    // A missing colour space fails the same test, and the message then names it NULL.
    const std::string name = colors.isNull() ? std::string("NULL") : colors->getName();
    operation.setStatus(ImaError(133,
                                 "This transform only works on RGB images.  It does not work for " + name + ".",
                                 kImaEBPFrameFile, __LINE__));
    return false;
  }
  const ImaDataType type = input->commonPrecision();
  const std::int32_t maxValue = imaEBPMaxValue(type.code());
  if (maxValue == 0) {
    operation.setStatus(ImaError(
        50, "This transform only works on 8 and 16 bit data types.  It does not work for " + type.name() + ".",
        kImaEBPFrameFile, __LINE__));
    return false;
  }
  const std::string checked = check(maxValue);
  if (!checked.empty()) {
    operation.setStatus(ImaError(600, checked, kImaEBPFrameFile, __LINE__));
    return false;
  }
  // The kernels measure the whole image: one tile covers it.
  if (wholeImage) {
    ImaImageOutputCP *output = operation.getPrimaryImageOutput();
    output->setDataOrg(output->getDefaultDataOrg()->withSize(0, 0));
  }
  return true;
}

bool imaEBPDescribe(ImaOutputInfo &info, const Ima2DImage &image, const std::string &checked,
                    const ImaDataType &kernelType, const char *kernelName, bool wholeImage) {
  using ima_ebp_frame::kImaEBPFrameFile;
  if (image.dataOrg()->numBands != 3) {
    info.setError(ImaError(152, "Only works on 3 band images.", kImaEBPFrameFile, __LINE__));
    return false;
  }
  const ImaDataType type = info.getDataType();
  if (imaEBPMaxValue(type.code()) == 0) {
    info.setError(
        ImaError(54, "Only works on unsigned char, short and unsigned short images.", kImaEBPFrameFile, __LINE__));
    return false;
  }
  if (!checked.empty()) {
    info.setError(ImaError(719, checked, kImaEBPFrameFile, __LINE__));
    return false;
  }
  // A supported type can still be the wrong one: a kernel made for short refuses unsigned short
  // here, though both have the range 4095.
  if (type != kernelType) {
    info.setError(ImaError(603,
                           std::string("Input image data type does not match template data type in ") + kernelName +
                               "::outputInfo()",
                           kImaEBPFrameFile, __LINE__));
    return false;
  }
  // Only the size of the image's rectangle is kept; its origin is replaced by (0, 0).
  if (wholeImage) info.setRect(ImaRect(0, 0, image.imageRect().width, image.imageRect().height));
  return true;
}

// A tile covering just part of the image is refused, as the kernel would measure only that part.
bool imaEBPAcceptsWholeImage(const ImaDataOrg &org, const Ima2DImage &image) {
  const ImaRect &whole = image.imageRect();
  return org.numBands == 3 && org.width == whole.width && org.height == whole.height;
}

template <class T>
void imaEBPClampSamples(ImaRectBuffer &buffer, std::int32_t maxValue) {
  // 8-bit samples are within 0 .. 255 by their type.
  if (std::is_same_v<T, unsigned char> && maxValue >= 255) return;
  const ImaPlaneView<T> planes[3] = {{buffer, 0}, {buffer, 1}, {buffer, 2}};
  // With a maximum of 4095, a short of -5 becomes 0 and one of 5000 becomes 4095. The test below
  // zero is compiled for signed types only, since an unsigned sample cannot be negative.
  const auto held = [maxValue](T &v) {
    if constexpr (std::is_signed_v<T>)
      if (v < 0) v = 0;
    if (v > maxValue) v = static_cast<T>(maxValue);
  };
  // Interleaved bands: each row is one run of 3 x width samples.
  const bool interleaved = planes[0].pixel == 3 && planes[1].base == planes[0].base + 1 &&
                           planes[2].base == planes[0].base + 2 && planes[0].line == planes[1].line;
  for (std::int32_t y = 0; y < planes[0].height; ++y) {
    if (interleaved) {
      T *row = planes[0].row(y);
      for (std::ptrdiff_t i = 0; i < 3 * static_cast<std::ptrdiff_t>(planes[0].width); ++i) held(row[i]);
      continue;
    }
    for (const ImaPlaneView<T> &plane : planes) {
      T *row = plane.row(y);
      // Other layouts go band by band, stepping by the distance between two samples of the same
      // band.
      for (std::int32_t x = 0; x < plane.width; ++x) held(row[static_cast<std::ptrdiff_t>(x) * plane.pixel]);
    }
  }
}

// The template's body is in this source file, so other sources can link only against the element
// types instantiated here. A kernel for a further type needs its own line.
template void imaEBPClampSamples<unsigned char>(ImaRectBuffer &, std::int32_t);
template void imaEBPClampSamples<short>(ImaRectBuffer &, std::int32_t);
template void imaEBPClampSamples<unsigned short>(ImaRectBuffer &, std::int32_t);
