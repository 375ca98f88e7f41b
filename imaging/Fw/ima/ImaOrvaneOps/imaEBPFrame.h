// What the four EBP operations (gain and offset, gamma, noise filter, black
// print) share: the code-value range of an element type, the set-up tests
// of their input and settings, the tests every kernel makes when it
// describes its output, and the clamping of samples at a kernel's entry.
//
// 8-bit input works on code values 0 to 255 with the plain attributes;
// short and unsigned short input holds 12-bit code values 0 to 4095 and
// takes the attributes with the suffix "Romm12".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaDataType.h"
#include "ImaImageInputCP.h"
#include "ImaImageOp.h"
#include "ImaOperation.h"
#include "ImaOutputInfo.h"
#include "ImaRectBuffer.h"
#include "ImaTileId.h"

// 255 for unsigned char (code 0), 4095 for short and unsigned short (codes
// 1 and 5), 0 for any other type.
std::int32_t imaEBPMaxValue(std::int32_t typeCode);

// The set-up tests after the operation's default set-up: an RGB-family
// colour space (133), an 8- or 16-bit element type (50), then `check` with
// the range of that type must return the empty text (600 with its text).
// With `wholeImage` a default output organisation becomes one tile of the
// whole image. The first failure becomes the status; true when all pass.
bool imaEBPSetUp(ImaOperation &operation, const std::function<std::string(std::int32_t maxValue)> &check,
                 bool wholeImage);

// The tests of a kernel's output description, once it is filled from the
// image the kernel reads: 3 bands (152), an 8- or 16-bit type (54), the
// kernel's settings (`checked` empty, else 719 with it) and the kernel's
// own element type (603 naming `kernelName`). With `wholeImage` the
// organisation becomes one tile of the whole image at (0, 0).
bool imaEBPDescribe(ImaOutputInfo &info, const Ima2DImage &image, const std::string &checked,
                    const ImaDataType &kernelType, const char *kernelName, bool wholeImage);

// What a whole-image kernel computes into: three bands in one tile of the
// image's size.
bool imaEBPAcceptsWholeImage(const ImaDataOrg &org, const Ima2DImage &image);

// The kernel of a tile by the input's element type: `make(T(), image,
// maxValue)` for unsigned char, short and unsigned short over the input
// that matches the tile; none for other types (the input is not asked).
template <class Make>
DroskSmartPtr<ImaImageOp> imaEBPDetermineOp(ImaOperation &operation, const ImaTileId &id, Make &&make) {
  const std::int32_t code = operation.getPrimaryImageInput()->commonPrecision().code();
  const std::int32_t maxValue = imaEBPMaxValue(code);
  if (maxValue == 0) return DroskSmartPtr<ImaImageOp>();
  Ima2DImage *image = operation.getMatchingPixelInput(id, 0, 0);
  if (code == ImaDataType::UnsignedChar) return make(static_cast<unsigned char>(0), image, maxValue);
  if (code == ImaDataType::Short) return make(static_cast<short>(0), image, maxValue);
  return make(static_cast<unsigned short>(0), image, maxValue);
}

// Every sample of the buffer's three bands held to 0 .. maxValue: the
// kernels' tables and histograms are indexed by samples, and short or
// 16-bit data can hold values outside the 12-bit range.
template <class T>
void imaEBPClampSamples(ImaRectBuffer &buffer, std::int32_t maxValue);

// The margin value of an EBP pad: padValue truncated toward zero and
// reduced to T's low bits (300.7 fills 8-bit data with 44); a value beyond
// 64 bits, or not a number, fills with 0.
template <class T>
T imaEBPPadFill(double padValue) {
  if (!(padValue > -9.2e18 && padValue < 9.2e18)) return 0;
  return static_cast<T>(static_cast<unsigned long long>(static_cast<long long>(padValue)));
}
