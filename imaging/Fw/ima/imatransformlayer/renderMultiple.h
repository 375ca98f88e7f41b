// Renders several sinks in one pass on the calling thread, with one context
// and one expected-work total for the set.
#pragma once

#include <vector>

#include "DroskSmartPtr.h"

class ImaDataDesc;
class ImaRenderContext;
class ImaSink;

// A null context is replaced by a new one. ImaError 203 when either vector
// is empty or their lengths differ; every failure is reported to the
// context, ends the render and is raised.
void renderMultiple(const std::vector<DroskSmartPtr<ImaSink>> &sinks,
                    const std::vector<DroskSmartPtr<ImaDataDesc>> &descs, DroskSmartPtr<ImaRenderContext> context);
