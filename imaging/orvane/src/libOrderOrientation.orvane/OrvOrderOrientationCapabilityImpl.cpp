/*
 * Picks a tuning by the scene's source type and turns an image into the probability of the frame's
 * orientation. The constructor copies the tuning out of the engine cache, or leaves an error in
 * the status. analyze brings the image to three planes of 192 x 128, by plain copying or by block
 * averaging first, and hands them with the tuning to calcFrameOrientationProb. The result stays in
 * frameOrientationProb, which the print and the tags read. The tag methods carry the two
 * probabilities and three numbers of the tuning.
 */
#include "OrvOrderOrientationCapabilityImpl.h"

#include <vector>

#include "OrvCache.h"
#include "OrvOrderOrientationDPI.h"
#include "calcFrameOrientationProb.h"
#include "orvContextOfOrderScene.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvReadContextWord.h"

namespace orv_order_orientation_capability_impl {

const char *const kOrvOrderOrientationCapabilityImplFile =
    "src\\libOrderOrientation.orvane\\OrvOrderOrientationCapabilityImpl";
const char *const kAnalyze = "OrvOrderOrientationCapabilityImpl::analyze";

OrvErrorPtr fail(std::uint32_t code, const char *function, const char *message, std::int32_t line) {
  return OrvError::create(code, function, message, kOrvOrderOrientationCapabilityImplFile, line);
}

// The three planes of a 192 x 128 image, rows 192 samples apart, whatever
// its layout or line padding.
void copyPlanes(const OrvImageData &image, std::vector<std::int16_t> &planes) {
  constexpr std::int32_t kW = OrvOrderOrientationCapabilityImpl::kWidth, kH = OrvOrderOrientationCapabilityImpl::kHeight;
  // The planes lie back to back, 192 * 128 = 24576 samples each. The sample at x 5, y 2 of plane 1
  // lands at 24576 + 2 * 192 + 5 = 24965, the layout that analyze counts on when it splits the
  // planes.
  planes.resize(3 * kW * kH);
  std::ptrdiff_t line = 0, pixel = 0;
  image.getIncrements(line, pixel);
  const std::ptrdiff_t band = image.getBandIncrement();
  std::int16_t *to = planes.data();
  for (int b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < kH; ++y)
      for (std::int32_t x = 0; x < kW; ++x) *to++ = image.image[b * band + y * line + x * pixel];
}

}  // namespace orv_order_orientation_capability_impl

using orv_order_orientation_capability_impl::fail;
using orv_order_orientation_capability_impl::kOrvOrderOrientationCapabilityImplFile;

// Gives the part of the tuning's file name that stands for the source type. These texts must match
// the installed file names letter for letter.
const char *OrvOrderOrientationCapabilityImpl::sourceTypeName(std::int32_t sourceType, bool present) {
  if (!present) return "default";
  switch (sourceType) {
    case 1:
      return "NEGATIVE_35";
    case 2:
      return "NEGATIVE_APS";
    // Types 3 and 4 share one tuning file.
    case 3:
    case 4:
      return "CHROME_35";
    case 5:
      return "DIGITAL_CAMERA";
    case 6:
      return "SCANNED_PRINT";
    case 7:
      return "ARCHIVE";
    // A type not listed gets the same name as an absent one, so its first lookup already asks for
    // the fallback file.
    default:
      return "default";
  }
}

OrvOrderOrientationCapabilityImpl::OrvOrderOrientationCapabilityImpl(const OrvScenePtr &scene,
                                                                     const std::string &name)
    : name(name) {
  const char *const function = "OrvOrderOrientationCapabilityImpl::OrvOrderOrientationCapabilityImpl";
  setStatus(orvGuard({function, kOrvOrderOrientationCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvSceneContextPtr context;
    if (OrvErrorPtr error =
            orvContextOfOrderScene(scene, context, function, kOrvOrderOrientationCapabilityImplFile, __LINE__);
        error != orvNoError)
      return error;
    std::int32_t sourceType = 0;
    const bool present = orvReadContextWord(context, "sourceType", sourceType);
    // Source type 1 gives "orderOrientation-srcType-NEGATIVE_35.dpi", the whole file name under
    // which the facade cached the tuning.
    const std::string key = std::string("orderOrientation-srcType-") + sourceTypeName(sourceType, present) + ".dpi";
    if (orvEngineCache == nullptr) return fail(8, function, "Orvane cache does not exist.", __LINE__);
    OrvOrderOrientationDPI dpi;
    // The second lookup runs only when the first fails, and a first miss is not reported. Only
    // when both fail does the constructor end in an error.
    if (orvEngineCache->getByKey(key, dpi) != orvNoError &&
        orvEngineCache->getByKey("orderOrientation-srcType-default.dpi", dpi) != orvNoError)
      return fail(8, function, "OrderOrientation dpi not found.", __LINE__);
    // Reached only after a successful lookup, so after a failure params does not hold a tuning and
    // must not be used.
    params = dpi.params;
    return orvNoError;
  }));
}

OrvOrderOrientationCapabilityImpl::~OrvOrderOrientationCapabilityImpl() = default;

void OrvOrderOrientationCapabilityImpl::analyze(OrvErrorPtr &error, const OrvScenePtr &, const OrvImageData &image,
                                                bool skip) {
  using orv_order_orientation_capability_impl::kAnalyze;
  error = orvGuard({kAnalyze, kOrvOrderOrientationCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Comes before the image checks, so a skipped scene may come with an empty image. The value
    // 0.5 favours neither answer.
    if (skip) {
      frameOrientationProb = 0.5;
      return orvNoError;
    }
    // An image of no size would leave the block average nothing to
    // divide by.
    if (image.width <= 0 || image.height <= 0) return fail(104, kAnalyze, "The image has no pixels.", __LINE__);
    // Only whole blocks can be averaged. A width of 384 gives blocks two samples wide, while 200
    // leaves a rest of 8 and the answer is 0.5 without an error. Sizes below 192 x 128 end here
    // too, so the code below only ever copies or reduces. The buffer is checked later, so a
    // missing one goes unreported for such sizes.
    if (image.width % kWidth != 0 || image.height % kHeight != 0) {
      frameOrientationProb = 0.5;
      return orvNoError;
    }
    if (image.image == nullptr) return fail(105, kAnalyze, "Image buffer is empty.", __LINE__);
    // The copy reads bands 0 to 2 without checking, so fewer than three bands must stop here.
    // Further bands are allowed and ignored.
    if (image.nBands < 3) return fail(104, kAnalyze, "The image must have three bands.", __LINE__);
    std::vector<std::int16_t> planes;
    if (image.width == kWidth && image.height == kHeight) {
      orv_order_orientation_capability_impl::copyPlanes(image, planes);
    } else {
      OrvImageData reduced;
      reduced.metric = image.metric;
      reduced.layout = ORV_BAND_INTERLEAVED;
      reduced.packing = image.packing;
      // The target size sets the block: an image of 1536 x 1024 is averaged over 8 x 8 samples.
      // Width and height are reduced separately, so the blocks need not be square.
      reduced.width = kWidth;
      reduced.height = kHeight;
      reduced.nBands = image.nBands;
      reduced.bitsPerPixel = 12;
      reduced.lineStride = 0;
      OrvImageData source = image;
      const OrvErrorPtr averaged = source.blockAverage(reduced, nullptr, nullptr);
      // The samples have to be copied out before the release below frees the reduced image. The
      // error is returned only after the release, so a failed average gives its memory back as
      // well.
      if (averaged == orvNoError) orv_order_orientation_capability_impl::copyPlanes(reduced, planes);
      reduced.releaseMemory();
      if (averaged != orvNoError) return averaged;
    }
    const std::int16_t *plane0 = planes.data();
    // The three planes start at 0, 24576 and 49152 of the one vector. An earlier return with an
    // error leaves the previous probability in place.
    frameOrientationProb = calcFrameOrientationProb(params.thresholds, params.tables, params.prior, plane0,
                                                    plane0 + kWidth * kHeight, plane0 + 2 * kWidth * kHeight);
    return orvNoError;
  });
}

std::ostream &OrvOrderOrientationCapabilityImpl::print(std::ostream &stream) const {
  stream << "  frameOrientationProb = " << frameOrientationProb << "\n"
         << "  orderOrientationProb = " << orderOrientationProb << "\n";
  return params.print(stream) << "\n";
}

std::int32_t OrvOrderOrientationCapabilityImpl::writeTags(TagPacker &packer, std::int32_t tag) {
  TagEntry *group = beginGroup(packer, tag, kGroupTag);
  // Without a group there is nothing to write into, and 0 is returned.
  if (group == nullptr) return 0;
  // The entries of a braced list are evaluated from left to right, so the header is written first
  // and the tags follow in the order shown. The thresholds and tables of the tuning are not
  // written, so they cannot be restored from the tags.
  return closeGroup(*group, {
                                putHeader(packer, "01.02"),
                                putDouble(packer, 101, &params.prior),
                                putDouble(packer, 102, &params.upperProbLimit),
                                putDouble(packer, 103, &params.lowerProbLimit),
                                putDouble(packer, 201, &frameOrientationProb),
                                putDouble(packer, 202, &orderOrientationProb),
                            });
}

// Reads back the five numbers by tag, in whatever order they come. The tag numbers must stay the
// same as in writeTags; a number changed on one side only would end in the default case.
std::int32_t OrvOrderOrientationCapabilityImpl::extractTags(TagPacker &packer) {
  return readGroup(packer, [&](const TagEntry &entry) -> std::int32_t {
    switch (entry.getTag()) {
      case 101:
        return getDouble(&entry, &params.prior);
      case 102:
        return getDouble(&entry, &params.upperProbLimit);
      case 103:
        return getDouble(&entry, &params.lowerProbLimit);
      case 201:
        return getDouble(&entry, &frameOrientationProb);
      case 202:
        return getDouble(&entry, &orderOrientationProb);
      default:
        // Tells readGroup that the tag is not one of this group's numbers; no field is changed.
        return -1;
    }
  });
}
