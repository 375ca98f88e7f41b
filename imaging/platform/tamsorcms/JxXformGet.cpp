#include <memory>
#include <mutex>
#include <new>

#include "JxRegistry.h"
#include "JxStatusCode.h"

namespace jx_xform_get {

// Transform types: a profile's own colour space into the working space, or
// from the profile connection space into the profile's own colour space.
// A device link is used as it is for either.
constexpr std::int32_t kToWorkingSpace = 1;
constexpr std::int32_t kFromConnectionSpace = 2;

// The one working space every profile that is no device link pairs with.
cmsHPROFILE makeWorkingSpace() { return cmsCreate_sRGBProfile(); }

// The connection space the profile's header names, as a profile of its
// own: XYZ (16-bit, 1.0 at 0x8000) or CIELAB (16-bit, L* 100 at 0xFFFF).
cmsHPROFILE makeConnectionSpace(cmsHPROFILE profile) {
  return cmsGetPCS(profile) == cmsSigLabData ? cmsCreateLab4Profile(nullptr) : cmsCreateXYZProfile();
}

cmsUInt32Number spaceFormat(cmsHPROFILE profile) { return cmsFormatterForColorspaceOfProfile(profile, 2, FALSE); }
cmsUInt32Number connectionFormat(cmsHPROFILE profile) { return cmsFormatterForPCSOfProfile(profile, 2, FALSE); }

// What the transform's output holds: the working space, the profile's own
// colour space, or for a device link the space its header names last.
std::uint32_t outputSpace(cmsHPROFILE profile, std::int32_t type) {
  if (cmsGetDeviceClass(profile) == cmsSigLinkClass) return static_cast<std::uint32_t>(cmsGetPCS(profile));
  return static_cast<std::uint32_t>(type == kToWorkingSpace ? cmsSigRgbData : cmsGetColorSpace(profile));
}

// One transform between the profile and a profile made for the purpose
// (the working or the connection space), in the direction given; null
// when either cannot be made.
cmsHTRANSFORM pairedWith(cmsHPROFILE profile, cmsHPROFILE other, bool intoOther, cmsUInt32Number otherFormat,
                         cmsUInt32Number intent) {
  if (other == nullptr) return nullptr;
  cmsHTRANSFORM made = intoOther ? cmsCreateTransform(profile, spaceFormat(profile), other, otherFormat, intent,
                                                      kJxTransformFlags)
                                 : cmsCreateTransform(other, otherFormat, profile, spaceFormat(profile), intent,
                                                      kJxTransformFlags);
  cmsCloseProfile(other);
  return made;
}

cmsHTRANSFORM fromWorkingSpace(cmsHPROFILE profile, cmsUInt32Number intent) {
  cmsHPROFILE working = makeWorkingSpace();
  return pairedWith(profile, working, false, working != nullptr ? spaceFormat(working) : 0, intent);
}

cmsHTRANSFORM makeTransform(cmsHPROFILE profile, std::int32_t type, cmsUInt32Number intent) {
  if (cmsGetDeviceClass(profile) == cmsSigLinkClass)
    return cmsCreateTransform(profile, spaceFormat(profile), nullptr, cmsFormatterForPCSOfProfile(profile, 2, FALSE),
                              intent, kJxLinkFlags);
  if (type == kFromConnectionSpace)
    return pairedWith(profile, makeConnectionSpace(profile), false, connectionFormat(profile), intent);
  cmsHPROFILE working = makeWorkingSpace();
  return pairedWith(profile, working, true, working != nullptr ? spaceFormat(working) : 0, intent);
}

// A transform held by the registry, which owns `transform` from here on.
std::shared_ptr<JxXform> held(cmsHTRANSFORM transform, const JxXformDesc &desc, std::int32_t style) {
  try {
    return std::make_shared<JxXform>(transform, desc, style);
  } catch (...) {
    cmsDeleteTransform(transform);
    throw;
  }
}

}  // namespace jx_xform_get

// The style is the rendering intent: 0 perceptual, 1 relative
// colorimetric, 2 saturation, 3 absolute colorimetric.
JxStatus JxXformGet(JxHandle profile, std::int32_t style, std::int32_t type, JxHandle *xform) {
  using namespace jx_xform_get;
  if (xform == nullptr) return kJxBadArgument;
  *xform = 0;
  if (style < 0 || style > 3 || (type != kToWorkingSpace && type != kFromConnectionSpace)) return kJxUnknownSelector;
  JxRegistry &registry = JxRegistry::instance();
  const std::shared_ptr<JxProfile> item = registry.find<JxProfile>(profile);
  if (item == nullptr) return kJxBadProfileHandle;
  try {
    std::lock_guard<std::mutex> guard(item->lock);
    const auto intent = static_cast<cmsUInt32Number>(style);
    cmsHTRANSFORM transform = makeTransform(item->profile, type, intent);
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
    const std::shared_ptr<JxXform> made = held(transform, desc, style);
    if (type == kFromConnectionSpace && cmsGetDeviceClass(item->profile) != cmsSigLinkClass) {
      cmsHTRANSFORM chained = fromWorkingSpace(item->profile, intent);
      if (chained == nullptr) return kJxNoTransform;
      made->afterAStep = held(chained, desc, style);
    }
    const JxHandle handle = registry.add(made);
    if (handle == 0) return kJxNoMemory;
    *xform = handle;
    return kJxOk;
  } catch (const std::bad_alloc &) {
    return kJxNoMemory;
  }
}
