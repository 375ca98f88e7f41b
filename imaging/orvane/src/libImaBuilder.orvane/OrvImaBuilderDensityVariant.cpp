// The exposure variants of the render builder.
#include <new>
#include <string>

#include "DroskError.h"
#include "ImaColorShiftOperationT.h"
#include "OrvImaBuilder.h"
#include "orvNoError.h"

namespace orv_ima_builder_density_variant {

const char *const kFunction = "OrvImaBuilder::addDensityVariant";

}  // namespace orv_ima_builder_density_variant

OrvErrorPtr OrvImaBuilder::addDensityVariant(const DroskSmartPtr<ImaTransformGroup> &group,
                                             ImaOutputConnectionPoint *source, double density,
                                             const std::string &name) {
  using orv_ima_builder_density_variant::kFunction;
  DroskSmartPtr<ImaColorShiftOperationT<short>> shift;
  try {
    shift = DroskSmartPtr<ImaColorShiftOperationT<short>>(new (std::nothrow) ImaColorShiftOperationT<short>());
    if (!shift)
      return OrvError::create(202, kFunction, "Failed in 'new ImaColorShiftOperationT'.", orvImaBuilderFile, __LINE__);
    // The density is in code values, not a fraction of the range.
    shift->setShift(false, density);
    group->add(shift, false);
    shift->connectPrimaryInput(source);
    group->aliasOutput(shift->getOutputCP(0), name);
    return orvNoError;
  } catch (const DroskError &caught) {
    // A variant that cannot be joined would hang in the group unreachable.
    try {
      if (shift) group->remove(shift, false);
    } catch (...) {
    }
    return OrvError::createFromString(caught.getCode(), kFunction,
                                      std::string("Drosk exception thrown: ") + caught.getMessage(),
                                      caught.getFileName(), caught.getLine());
  } catch (...) {
    return OrvError::create(1, kFunction, "Caught exception.", orvImaBuilderFile, __LINE__);
  }
}
