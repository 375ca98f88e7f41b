// Fugc's tables applied to an analysis image in place.
#include <new>
#include <string>
#include <vector>

#include "Ima2DImage.h"
#include "ImaAstOpT.h"
#include "ImaRectBuffer.h"
#include "ImaSimpleDataOrg.h"
#include "OrvAstOperand.h"
#include "OrvFugcCapabilityImpl.h"
#include "Tsc1DLutT.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_fugc_capability_impl_apply_lut {

const char *const kOrvFugcCapabilityImplApplyLutFile = "src\\libFugc.orvane\\OrvFugcCapabilityImpl";
const char *const kFunction = "OrvFugcCapabilityImpl::applyLut";

// The function name is fixed, since every error built here is reported as coming from applyLut.
OrvErrorPtr fail(std::uint32_t code, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, kFunction, message, kOrvFugcCapabilityImplApplyLutFile, line);
}

// A rectangle buffer over the image's own samples, with the image's real
// strides (line padding included), so that computing into it rewrites the
// image.
DroskSmartPtr<ImaRectBuffer> sharedBuffer(const OrvImageData &image) {
  // The increments count samples, while ImaSimpleDataOrg is given bytes, hence the factor below.
  // With a pixel increment of 3 and a band increment of 1, 16-bit samples give band offsets 0, 2
  // and 4 and a pixel stride of 6.
  std::ptrdiff_t line = 0, pixel = 0;
  image.getIncrements(line, pixel);
  const std::ptrdiff_t band = image.getBandIncrement();
  const auto bytes = static_cast<std::ptrdiff_t>(sizeof(orvPixel_t));
  std::vector<std::int32_t> offsets;
  for (std::int32_t b = 0; b < image.nBands; ++b) offsets.push_back(static_cast<std::int32_t>(b * band * bytes));
  const ImaSimpleDataOrg org(image.width, image.height, ImaDataType(ImaDataType::Short), offsets,
                             static_cast<std::int32_t>(pixel * bytes), static_cast<std::int32_t>(line * bytes));
  // The buffer points into the caller's samples, so it must not be used after the image's memory
  // is gone; here both buffers are locals of applyLut.
  return DroskSmartPtr<ImaRectBuffer>(
      new ImaRectBuffer(org, 0, 0, image.width, image.height, reinterpret_cast<std::uint8_t *>(image.image), false));
}

}  // namespace orv_fugc_capability_impl_apply_lut

OrvErrorPtr OrvFugcCapabilityImpl::applyLut(OrvImageData &imageData) {
  using orv_fugc_capability_impl_apply_lut::fail;
  using orv_fugc_capability_impl_apply_lut::kFunction;
  // Both checks come before either branch, so a refused call leaves the samples untouched.
  if (imageData.layout != ORV_PIXEL_INTERLEAVED && imageData.layout != ORV_BAND_INTERLEAVED)
    return fail(1, "Image layout is not PIXEL or BAND.", __LINE__);
  if (!analysed) return fail(1, "Called function before analysis completed.", __LINE__);
  if (results.mode != OrvFugcParams::kNeutral) {
    // The red channel's table applies alike to every band.
    const std::int16_t *red = results.aOutputLut.data();
    // The image is source and target at once, and one table is passed for all three channels. The
    // green and blue tables built by analyze play no part here; they leave through exportPack.
    if (OrvErrorPtr error = imageData.applyLut(red, red, red, imageData); error != orvNoError)
      return orvPropagateError(error, kFunction, orv_fugc_capability_impl_apply_lut::kOrvFugcCapabilityImplApplyLutFile,
                               __LINE__);
    return orvNoError;
  }
  // Buffers over no samples would be given memory of their own, and the
  // image would silently stay as it was.
  if (imageData.image == nullptr) return fail(1, "Image buffer is empty.", __LINE__);
  // The Ima classes report trouble by throwing. Everything from here on sits inside this try, so
  // that callers get an OrvErrorPtr instead.
  try {
    // Both buffers cover the same memory, which makes the operation in place: the kernel has to
    // read a pixel's bands before it writes them.
    DroskSmartPtr<ImaRectBuffer> input, output;
    try {
      input = orv_fugc_capability_impl_apply_lut::sharedBuffer(imageData);
      output = orv_fugc_capability_impl_apply_lut::sharedBuffer(imageData);
    } catch (const std::bad_alloc &) {
      return fail(202, "Couldn't allocate RectBuffer.", __LINE__);
    }
    DroskSmartPtr<Ima2DImage> image;
    try {
      image = DroskSmartPtr<Ima2DImage>(new Ima2DImage(input));
    } catch (const std::bad_alloc &) {
      return fail(202, "Couldn't allocate in2DImagePtr.", __LINE__);
    }
    // Built as in exportPack and used here for its tables: the kernel gets the gains in the 32-bit
    // form that getLuts returns, not aColorLut itself.
    const DroskSmartPtr<OrvAstOperand> operand(
        new OrvAstOperand(OrvFugcResults::kLutSize, results.aOutputLut.data(), results.aColorLut.data(), 0, 0, 4095));
    if (OrvErrorPtr status = operand->getError(); status != orvNoError) return status;
    std::int32_t size = 0;
    const std::int16_t *tone = nullptr;
    const std::int32_t *gains = nullptr;
    // The null tests matter because both pointers are handed to the table constructors below.
    if (operand->getLuts(size, tone, gains) != orvNoError || tone == nullptr || gains == nullptr)
      return fail(1, "Error in OrvAstOperand.", __LINE__);
    ConstDroskSmartPtr<Tsc1DLut> toneTable, gainTable;
    try {
      // The cast only meets the constructor's parameter type. A copy is requested, so the table
      // does not depend on the operand's memory.
      toneTable = ConstDroskSmartPtr<Tsc1DLut>(
          new Tsc1DLutT<short>(const_cast<std::int16_t *>(tone), 1, size, Tsc1DLutT<short>::copy));
    } catch (const std::bad_alloc &) {
      return fail(202, "Couldn't allocate toneLutPtr.", __LINE__);
    }
    try {
      gainTable = ConstDroskSmartPtr<Tsc1DLut>(
          new Tsc1DLutT<std::int32_t>(const_cast<std::int32_t *>(gains), 1, size, Tsc1DLutT<std::int32_t>::copy));
    } catch (const std::bad_alloc &) {
      return fail(202, "Couldn't allocate colorLutPtr.", __LINE__);
    }
    const DroskSmartPtr<ImaAstOpT<short>> kernel(new ImaAstOpT<short>(image, toneTable, gainTable));
    // Has to succeed before genRect; when it returns false, nothing has been written to the image
    // yet.
    if (!kernel->prepare(0)) return fail(202, "ImaAstOpT has bad status.", __LINE__);
    // Writing into `output` rewrites the caller's image, so there is no result to copy back.
    kernel->genRect(*output, 0);
    return orvNoError;
  } catch (const ImaError &error) {
    return fail(1, std::string("Caught ImaError { ") + error.getMessage() + " }", __LINE__);
  } catch (...) {
    return fail(1, "Exception occurred!", __LINE__);
  }
}
