#include <memory>
#include <mutex>
#include <new>

#include "JxRegistry.h"
#include "JxStatusCode.h"

namespace jx_xform_get {

// Transform types: a profile's own colour space into the working space, or
// back. A device link is used as it is for either.
constexpr std::int32_t kToWorkingSpace = 1;
constexpr std::int32_t kFromWorkingSpace = 2;

// The one working space every profile that is no device link pairs with.
cmsHPROFILE makeWorkingSpace() { return cmsCreate_sRGBProfile(); }

cmsUInt32Number spaceFormat(cmsHPROFILE profile) { return cmsFormatterForColorspaceOfProfile(profile, 2, FALSE); }

// What the transform's output holds: the working space, the profile's own
// colour space, or for a device link the space its header names last.
std::uint32_t outputSpace(cmsHPROFILE profile, std::int32_t type) {
  if (cmsGetDeviceClass(profile) == cmsSigLinkClass) return static_cast<std::uint32_t>(cmsGetPCS(profile));
  return static_cast<std::uint32_t>(type == kToWorkingSpace ? cmsSigRgbData : cmsGetColorSpace(profile));
}

cmsHTRANSFORM makeTransform(cmsHPROFILE profile, std::int32_t type, cmsUInt32Number intent) {
  const cmsUInt32Number flags = kJxTransformFlags;
  if (cmsGetDeviceClass(profile) == cmsSigLinkClass)
    return cmsCreateTransform(profile, spaceFormat(profile), nullptr, cmsFormatterForPCSOfProfile(profile, 2, FALSE),
                              intent, kJxLinkFlags);
  cmsHPROFILE working = makeWorkingSpace();
  if (working == nullptr) return nullptr;
  cmsHTRANSFORM made =
      type == kToWorkingSpace
          ? cmsCreateTransform(profile, spaceFormat(profile), working, spaceFormat(working), intent, flags)
          : cmsCreateTransform(working, spaceFormat(working), profile, spaceFormat(profile), intent, flags);
  cmsCloseProfile(working);
  return made;
}

}  // namespace jx_xform_get

// The style is the rendering intent: 0 perceptual, 1 relative
// colorimetric, 2 saturation, 3 absolute colorimetric.
JxStatus JxXformGet(JxHandle profile, std::int32_t style, std::int32_t type, JxHandle *xform) {
  using namespace jx_xform_get;
  if (xform == nullptr) return kJxBadArgument;
  *xform = 0;
  if (style < 0 || style > 3 || (type != kToWorkingSpace && type != kFromWorkingSpace)) return kJxUnknownSelector;
  JxRegistry &registry = JxRegistry::instance();
  const std::shared_ptr<JxProfile> item = registry.find<JxProfile>(profile);
  if (item == nullptr) return kJxBadProfileHandle;
  try {
    std::lock_guard<std::mutex> guard(item->lock);
    cmsHTRANSFORM transform = makeTransform(item->profile, type, static_cast<cmsUInt32Number>(style));
    if (transform == nullptr) return kJxNoTransform;
    const cmsUInt32Number input = cmsGetTransformInputFormat(transform);
    const cmsUInt32Number output = cmsGetTransformOutputFormat(transform);
    const JxXformDesc desc = {
        static_cast<std::uint32_t>(cmsGetDeviceClass(item->profile)),
        static_cast<std::uint32_t>(cmsGetColorSpace(item->profile)),
        T_CHANNELS(input),
        T_CHANNELS(output),
        outputSpace(item->profile, type),
    };
    // A layout carries at most ten channels: a wider transform could never
    // be evaluated.
    if (desc.inputChannels < 1 || desc.inputChannels > JxMaxLayoutChannels || desc.outputChannels < 1 ||
        desc.outputChannels > JxMaxLayoutChannels) {
      cmsDeleteTransform(transform);
      return kJxNoTransform;
    }
    std::shared_ptr<JxXform> made;
    try {
      made = std::make_shared<JxXform>(transform, desc, style);
    } catch (...) {
      cmsDeleteTransform(transform);
      throw;
    }
    const JxHandle handle = registry.add(std::move(made));
    if (handle == 0) return kJxNoMemory;
    *xform = handle;
    return kJxOk;
  } catch (const std::bad_alloc &) {
    return kJxNoMemory;
  }
}
