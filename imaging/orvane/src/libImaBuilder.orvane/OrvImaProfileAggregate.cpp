#include "OrvImaProfileAggregate.h"

#include <cctype>
#include <cstdint>
#include <new>
#include <string>

#include "ImaGenericColorSpace.h"
#include "ImaICCEffectOperation.h"
#include "ImaXformCombineTransform.h"
#include "setAttributeValue.h"

namespace orv_ima_profile_aggregate {

const char *const kOrvImaProfileAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaProfileAggregate";
const char *const kFunction = "OrvImaProfileAggregate::OrvImaProfileAggregate";
const char *const kBuilding = "OrvImaProfileAggregate()";
const char *const kGetXform = "OrvImaProfileAggregate::getXform";
const OrvImaOperandRefusal kNotProfile{102, kBuilding, "Can't get Profile operand pointer"};

// The colour-management library takes ICC intents (0 perceptual, 1
// relative colorimetric, 2 saturation, 3 absolute colorimetric); parameter
// files name them by letter.
std::int32_t renderingIntent(const std::string &letters) {
  switch (letters.empty() ? '\0' : std::toupper(static_cast<unsigned char>(letters[0]))) {
    case 'A':
      return 3;
    case 'C':
      return 1;
    case 'S':
      return 2;
    default:
      return 0;
  }
}

OrvErrorPtr notLoaded(const std::string &path, std::int32_t line) {
  return OrvError::createFromString(1, kGetXform, "Unable to create ImaXformTransform for " + path,
                                    kOrvImaProfileAggregateFile, line);
}

}  // namespace orv_ima_profile_aggregate

OrvErrorPtr OrvImaProfileAggregate::getXform(const OrvProfileSettings &params, ConstDroskSmartPtr<ImaICCXForm> &xform) {
  namespace profile = orv_ima_profile_aggregate;
  const std::int32_t intent = profile::renderingIntent(params.renderIntent);
  const ConstDroskSmartPtr<ImaICCXForm> first(new ImaICCXForm(params.profile1Path, intent, 1));
  if (!first->isValid()) return profile::notLoaded(params.profile1Path, __LINE__);
  if (params.profile2Path.empty()) {
    xform = first;
    return orvNoError;
  }
  const ConstDroskSmartPtr<ImaICCXForm> second(new ImaICCXForm(params.profile2Path, intent, 2));
  if (!second->isValid()) return profile::notLoaded(params.profile2Path, __LINE__);
  const ConstDroskSmartPtr<ImaICCXForm> joined = ImaXformCombineTransform::combineXforms(
      first, second, ConstDroskSmartPtr<ImaICCXForm>(), ConstDroskSmartPtr<ImaICCXForm>());
  if (joined.isNull() || !joined->isValid())
    return OrvError::create(202, profile::kGetXform, "Unable to combine ICC Xforms",
                            profile::kOrvImaProfileAggregateFile, __LINE__);
  xform = joined;
  return orvNoError;
}

OrvImaProfileAggregate::OrvImaProfileAggregate(const DroskSmartPtr<OrvOperand> &source)
    : OrvImaOperandAggregate("profile") {
  using orv_ima_profile_aggregate::kOrvImaProfileAggregateFile;
  build(
      source, orv_ima_profile_aggregate::kFunction, kOrvImaProfileAggregateFile,
      [](OrvProfileOperand &operand, DroskSmartPtr<ImaOperation> &made) -> OrvErrorPtr {
        const OrvProfileSettings params = operand.settings;
        made = DroskSmartPtr<ImaOperation>(new (std::nothrow) ImaICCEffectOperation());
        if (made.isNull())
          return OrvError::create(202, orv_ima_profile_aggregate::kBuilding, "Failed in 'new ImaICCEffectOperation'.",
                                  kOrvImaProfileAggregateFile, __LINE__);
        setAttributeValue<ImaDataType::ImaType>(
            made.get(), "out precision", params.dataType == "U8" ? ImaDataType::UnsignedChar : ImaDataType::Short);
        if (params.colorSpaceBands > 0)
          setAttributeValue<ConstDroskSmartPtr<ImaColorSpace>>(
              made.get(), "colorSpace",
              ConstDroskSmartPtr<ImaColorSpace>(
                  new ImaGenericColorSpace(params.colorSpaceBands, params.colorSpaceMin, params.colorSpaceMax)));
        ConstDroskSmartPtr<ImaICCXForm> xform;
        if (OrvErrorPtr failed = getXform(params, xform); failed != orvNoError) return failed;
        setAttributeValue<ImaICCEffectOperation::XformValue>(made.get(), "xform", xform);
        return orvNoError;
      },
      orv_ima_profile_aggregate::kNotProfile, false);
}

DroskSmartPtr<ImaTransform> OrvImaProfileAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaProfileAggregate(*this));
}
