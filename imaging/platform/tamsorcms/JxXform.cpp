#include <vector>

#include "JxRegistry.h"

void JxXform::run(const cmsUInt16Number *in, cmsUInt16Number *out, cmsUInt32Number pixels) const {
  if (transform != nullptr) {
    cmsDoTransform(transform, in, out, pixels);
    return;
  }
  // Each step reads what the one before wrote; the last writes `out`.
  std::vector<cmsUInt16Number> from(in, in + static_cast<std::size_t>(pixels) * desc.inputChannels);
  std::vector<cmsUInt16Number> to;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const JxXform &step = *steps[i];
    if (i + 1 == steps.size()) {
      step.run(from.data(), out, pixels);
      return;
    }
    to.resize(static_cast<std::size_t>(pixels) * step.desc.outputChannels);
    step.run(from.data(), to.data(), pixels);
    from.swap(to);
  }
}
