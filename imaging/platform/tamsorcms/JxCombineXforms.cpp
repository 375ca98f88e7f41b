#include <memory>
#include <new>
#include <vector>

#include "JxRegistry.h"
#include "JxStatusCode.h"

// The combined transform keeps the transforms it joins and runs them in
// order, at 16 bits throughout: nothing is resampled, so combining gives
// what chaining gives, without the rounding between steps. A step out of
// the connection space that follows another starts from the working space
// which that step hands on, as one transform from there, so the colour is
// not rounded in the connection space on its way. Its description
// takes the first transform's input side and the last one's output side.
JxStatus JxCombineXforms(std::int32_t count, const JxHandle *xforms, JxHandle *combined, std::int32_t *failingItem,
                         std::uint32_t, std::uint32_t) {
  if (combined != nullptr) *combined = 0;
  if (failingItem != nullptr) *failingItem = 0;
  if (count < 1 || xforms == nullptr || combined == nullptr) return kJxBadArgument;
  JxRegistry &registry = JxRegistry::instance();
  try {
    std::vector<std::shared_ptr<JxXform>> steps;
    for (std::int32_t i = 0; i < count; ++i) {
      std::shared_ptr<JxXform> step = registry.find<JxXform>(xforms[i]);
      const JxStatus refusal = step == nullptr ? kJxBadXformHandle
                               : i > 0 && steps.back()->desc.outputChannels != step->desc.inputChannels ? kJxCannotJoin
                                                                                                        : kJxOk;
      if (refusal != kJxOk) {
        if (failingItem != nullptr) *failingItem = i;
        return refusal;
      }
      steps.push_back(i > 0 && step->afterAStep != nullptr ? step->afterAStep : std::move(step));
    }
    const JxXformDesc &first = steps.front()->desc;
    const JxXformDesc &last = steps.back()->desc;
    const JxXformDesc desc = {first.profileClass, first.inputSpace, first.inputChannels, last.outputChannels,
                              last.outputSpace};
    const JxHandle handle = registry.add(std::make_shared<JxXform>(std::move(steps), desc));
    if (handle == 0) return kJxNoMemory;
    *combined = handle;
    return kJxOk;
  } catch (const std::bad_alloc &) {
    return kJxNoMemory;
  }
}
