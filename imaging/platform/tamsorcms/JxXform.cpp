#include <vector>

#include "JxRegistry.h"

void JxXform::run(const cmsUInt16Number *in, cmsUInt16Number *out, cmsUInt32Number pixels) const {
  if (transform != nullptr) {
    cmsDoTransform(transform, in, out, pixels);
    return;
  }
  Scratch scratch;
  run(in, out, pixels, scratch);
}

void JxXform::run(const cmsUInt16Number *in, cmsUInt16Number *out, cmsUInt32Number pixels, Scratch &scratch) const {
  if (transform != nullptr) {
    cmsDoTransform(transform, in, out, pixels);
    return;
  }
  // Each step reads what the one before wrote (the first reads `in`); the
  // last writes `out`. The two scratch rows take turns between the steps.
  const cmsUInt16Number *from = in;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const JxXform &step = *steps[i];
    if (i + 1 == steps.size()) {
      step.run(from, out, pixels);
      return;
    }
    std::vector<cmsUInt16Number> &to = scratch.rows[i % 2];
    to.resize(static_cast<std::size_t>(pixels) * step.desc.outputChannels);
    step.run(from, to.data(), pixels);
    from = to.data();
  }
}
