// The member of the re-render and de-render aggregates: an "ICC Effect"
// over the transform of the process-wide `Shared` object (OrvReRender or
// OrvDeRender), made from the operand's profile on the first request of the
// process. Failures, in `context` and `file`: that object's own error
// (401 or 202), 402 when its transform is not valid, 202 "Failed in 'new
// ImaICCEffectOperation'.".
#pragma once

#include <new>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaICCEffectOperation.h"
#include "OrvError.h"
#include "orvNoError.h"
#include "pmtWiden.h"
#include "setAttributeValue.h"

template <class Shared>
OrvErrorPtr orvMakeRenderEffect(const std::string &profile, const char *context, const char *file,
                                DroskSmartPtr<ImaOperation> &made) {
  DroskSmartPtr<Shared> shared;
  if (OrvErrorPtr failed = Shared::instance(shared, profile); failed != orvNoError) return failed;
  const DroskSmartPtr<ImaICCXForm> xform = shared->getXform();
  if (xform.isNull() || !xform->isValid())
    return OrvError::create(402, context, "The TCMS xform wrapped by the ImaICCXForm is not valid.", file, __LINE__);
  made = DroskSmartPtr<ImaOperation>(new (std::nothrow) ImaICCEffectOperation(
      DroskSmartPtr<ImaTransform>(), ImaICCEffectOperation::XformValue(xform.get())));
  if (made.isNull()) return OrvError::create(202, context, "Failed in 'new ImaICCEffectOperation'.", file, __LINE__);
  // The profile's name is stored as UTF-8, and both builds must read it
  // alike: no conversion through the runtime's locale.
  setAttributeValue<std::u16string>(made.get(), "unicodeName", pmtWiden(profile));
  setAttributeValue<std::int32_t>(made.get(), "transType", 1);
  setAttributeValue<std::int32_t>(made.get(), "transRender", 1);
  setAttributeValue<ImaDataType::ImaType>(made.get(), "out precision", ImaDataType::Short);
  return orvNoError;
}
