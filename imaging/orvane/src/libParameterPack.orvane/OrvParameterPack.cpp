#include "OrvParameterPack.h"

#include "orvNoError.h"

namespace orv_parameter_pack {

const char *const kOrvParameterPackFile = "src/libParameterPack.orvane/OrvParameterPack";

}  // namespace orv_parameter_pack

OrvParameterPack::OrvParameterPack() {
  try {
    impl.reset(new OrvParameterPackImpl());
    if (impl->getError() != orvNoError) setStatus(impl->getError());
  } catch (...) {
    impl.reset();
    setStatus(OrvError::create(1, "OrvParameterPack::OrvParameterPack", "Caught exception.",
                               orv_parameter_pack::kOrvParameterPackFile, __LINE__));
  }
}

OrvParameterPack::~OrvParameterPack() = default;

// A facade without a body holds nothing: no operands, and its construction
// error for every look-up.
std::int32_t OrvParameterPack::getNumberOfOperands() const { return impl ? impl->getNumberOfOperands() : 0; }
std::int32_t OrvParameterPack::getNumberOfCapabilityParameterPacks() const {
  return impl ? impl->getNumberOfCapabilityParameterPacks() : 0;
}
std::int32_t OrvParameterPack::getNumberOfBands() const { return impl ? impl->getNumberOfBands() : 3; }

OrvErrorPtr OrvParameterPack::getNthOperand(std::int32_t position, OrvOperandPtr &operand) const {
  if (!impl) {
    operand = OrvOperandPtr();
    return getError();
  }
  return impl->getNthOperand(position, operand);
}

OrvErrorPtr OrvParameterPack::getNthCapabilityParameterPack(std::int32_t position,
                                                            OrvCapabilityParameterPackPtr &pack) const {
  if (!impl) {
    pack = OrvCapabilityParameterPackPtr();
    return getError();
  }
  return impl->getNthCapabilityParameterPack(position, pack);
}

OrvErrorPtr OrvParameterPack::addCapParamPack(OrvCapabilityParameterPackPtr pack) {
  return impl ? impl->addCapParamPack(pack) : getError();
}
