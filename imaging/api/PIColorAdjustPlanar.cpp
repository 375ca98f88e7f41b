// Working-space planes to an 8-bit sRGB picture through the host's
// finishing adjustments: the tone curve and the sharpening as image
// operations, then one ICC effect over the chain working space,
// saturation look, toning look and output profile.
#include <string>

#include "DroskError.h"
#include "ImaColorSpaceFamily.h"
#include "ImaError.h"
#include "ImaICCEffectOperation.h"
#include "ImaMemorySinkOperation.h"
#include "ImaRenderContext.h"
#include "ImaXformCombineTransform.h"
#include "ImaXformTransform.h"
#include "PIExports.h"
#include "imaPlanarSamples.h"
#include "imaToneAndSharpen.h"
#include "piExportGuard.h"
#include "piInterfaceState.h"
#include "piReturnCode.h"
#include "piToneTables.h"

namespace pi_color_adjust_planar {

constexpr const char *kPIColorAdjustPlanarFile = "api/PIColorAdjustPlanar";
constexpr std::int32_t kBands = 3;
constexpr std::int32_t kRenderingStyle = 0;

const char16_t *saturationProfile(std::int32_t saturation) {
  static const char16_t *const kNames[11] = {
      u"satMinus15.pf", u"satMinus12.pf", u"satMinus09.pf", u"satMinus06.pf", u"satMinus03.pf", u"unity.pf",
      u"satPlus03.pf",  u"satPlus06.pf",  u"satPlus09.pf",  u"satPlus12.pf",  u"satPlus15.pf"};
  return saturation < -5 || saturation > 5 ? u"unity.pf" : kNames[saturation + 5];
}

const char16_t *toningProfile(std::int32_t toning) {
  switch (toning) {
    case 1: return u"warm_bw_ld0_1_4-5.pf";
    case 2: return u"cold_bw.pf";
    case 3: return u"sepia_ld0_9_22.pf";
    default: return u"unity.pf";
  }
}

// One profile's transform and its graph node.
struct Profile {
  ConstDroskSmartPtr<ImaICCXForm> xform;
  DroskSmartPtr<ImaTransform> node;
};

// False when the profile gives no usable transform.
bool profileNode(const std::u16string &path, std::int32_t type, const char *label, Profile &profile) {
  profile.xform = ConstDroskSmartPtr<ImaICCXForm>(new ImaICCXForm(path, kRenderingStyle, type));
  profile.node = DroskSmartPtr<ImaTransform>(new ImaXformTransform(profile.xform));
  profile.node->setLabel(label);
  return profile.node->isStatusGood();
}

// The combine node only joins the transforms when the render asks for its
// value; joined here first, transforms that do not fit together (channel
// counts that differ) refuse the call before any pixel is written.
bool joins(const Profile (&profiles)[4]) {
  try {
    ImaXformCombineTransform::combineXforms(profiles[0].xform, profiles[1].xform, profiles[2].xform,
                                            profiles[3].xform);
    return true;
  } catch (const DroskError &) {
    return false;
  }
}

// The combined transform, or the code that refuses the call; each profile
// is checked before the next is built, and nothing is rendered before all
// of them are.
std::int32_t combinedTransform(std::int32_t rollType, std::int32_t saturation, std::int32_t toning,
                               DroskSmartPtr<ImaTransform> &combined) {
  const PIInterfaceState &state = piInterfaceState();
  Profile p[4];
  if (!profileNode(state.profilePaths[rollType == 0 || rollType == 4 ? 0 : 1], 1, "ImaXformTransform_profile0", p[0]) ||
      !profileNode(state.configFile(saturationProfile(saturation)), 1, "ImaXformTransform_SaturationProfile", p[1]) ||
      !profileNode(state.configFile(toningProfile(toning)), 1, "ImaXformTransform_BnWEffectProfile", p[2]))
    return kPIAdjustTransformUnusable;
  if (!profileNode(state.profilePaths[2], 2, "ImaXformTransform_profile1", p[3])) return kPIOutputTransformUnusable;
  combined = DroskSmartPtr<ImaTransform>(new ImaXformCombineTransform(p[0].node, p[1].node, p[2].node, p[3].node));
  combined->setLabel("ImaXformCombineTransform_profileCombined");
  return combined->isStatusGood() && joins(p) ? kPISuccess : kPICombinedTransformUnusable;
}

std::int32_t adjust(const PIColorAdjustParams *params) {
  if (params == nullptr)
    throw ImaError(13, "No colour-adjust record given", kPIColorAdjustPlanarFile, __LINE__);
  DroskSmartPtr<ImaTransform> combined;
  const std::int32_t refused = combinedTransform(params->rollType, params->saturation, params->toning, combined);
  if (refused != kPISuccess) return refused;

  // Both planes are checked before any graph reads or writes through them.
  DroskSmartPtr<ImaTransform> image =
      imaPlanarSource(params->inPlanes, ImaDataType(ImaDataType::Short), params->width, params->height, kBands,
                      imaSelectedColorSpace(params->rollType));
  if (params->outPlanes == nullptr)
    throw ImaError(13, "No samples or an empty image given to the exported interface", kPIColorAdjustPlanarFile,
                   __LINE__);
  image->setLabel("ImaMemorySourceOperation");

  // Lent to the table operation: they live until the render is done.
  PIToneTables tables;
  if (params->toneAdjust != 0) {
    short *const channels[3] = {tables.channels[0].data(), tables.channels[1].data(), tables.channels[2].data()};
    image = imaToneAndSharpen(image, piToneTables(*params, tables) ? channels : nullptr, params->sharpenAmount);
  }

  const DroskSmartPtr<ImaICCEffectOperation> effect(new ImaICCEffectOperation(image, combined));
  effect->setLabel("ImaICCEffectOperation_profileCombined");
  effect->outPrecision->setValue(ImaDataType::UnsignedChar);
  effect->colorSpace->setValue(ConstDroskSmartPtr<ImaColorSpace>(new ImaSRGBColorSpace(0, 255)));

  imaRequireGoodStatus(*effect);
  const DroskSmartPtr<ImaMemorySinkOperation> sink(new ImaMemorySinkOperation(
      DroskSmartPtr<ImaTransform>(effect.get()), params->outPlanes, ImaDataType(ImaDataType::UnsignedChar),
      params->width, params->height, kBands, BandInterleaved, false));
  sink->render(DroskSmartPtr<ImaDataDesc>(), DroskSmartPtr<ImaRenderContext>());
  return kPISuccess;
}

}  // namespace pi_color_adjust_planar

extern "C" std::int32_t PI_EXPORT PIColorAdjustPlanar(PIColorAdjustParams *params) {
  return piGuardedExport("ColorAdjustPlanar", [&] { return pi_color_adjust_planar::adjust(params); });
}
